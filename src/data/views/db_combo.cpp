// SPDX-License-Identifier: MIT
// The drop-down list of DBCOMBO: geometry, the copy of the table, the browse and its closing.
#include "data/views/db_combo.h"

#include "data/access/current_workspace.h"
#include "data/access/orders.h"
#include "data/access/table_access.h"
#include "data/views/key_search.h"
#include "data/views/views.h"
#include "core/error.h"
#include "dbf/expr/text_case.h"
#include "kit/browse/twbrowse.h"
#include "kit/controls/control.h"

#include <QApplication>
#include <QEventLoop>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <cstdio>

namespace bora::data {
namespace {

// The field the open list shows; one list is open at a time.
int g_listedField = 0;
QPointer<QWidget> g_openList;

std::string trimmedRight(std::string text)
{
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// The column text from the field's type: text as is, memo on one line, numbers as stored,
// dates as "dd/mm/yyyy" or 8 blanks.
kit::BrowseCell listedCell(dbf::workspace::WorkArea& area)
{
    const bora::Value value = area.fieldValue(g_listedField);
    const dbf::table::FieldDef& def = area.field(g_listedField);
    switch (def.type) {
    case 'M': {
        std::string text = value.isText() ? value.text() : std::string();
        for (char& c : text)
            if (c == '\r' || c == '\n')
                c = ' ';
        return {text};
    }
    case 'N': {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%*.*f", int(def.length), int(def.decimals), value.number());
        return {buffer};
    }
    case 'D':
        return {value.date().isEmpty() ? std::string(8, ' ') : value.date().toText()};
    default:
        return {value.isText() ? value.text() : std::string()};
    }
}

int listedFieldIndex(dbf::workspace::WorkArea& area, const std::string& name)
{
    if (const auto index = area.fieldIndex(name))
        return *index;
    bora::ErrorInfo info;
    info.subsystem = "BORA";
    info.genCode = bora::gencode::kArgument;
    info.description = "No field " + name + " in " + area.alias();
    info.operation = "DBCOMBO";
    throw bora::Error(info);
}

bool onFolderPage(const QWidget& widget)
{
    for (QWidget* w = widget.parentWidget(); w; w = w->parentWidget())
        if (qobject_cast<QTabWidget*>(w))
            return true;
    return false;
}

QRect listGeometry(const ComboArgs& args)
{
    QWidget& field = *args.field->widget();
    QWidget* window = field.window();
    // Controls are placed in the window's client area; the list is placed from the window's outer
    // corner, so the 26 pixels below the field take in the window's title bar and frame.
    const QPoint origin = window->frameGeometry().topLeft();
    const QPoint fieldTopLeft = field.mapTo(window, QPoint(0, 0));
    const int buttonRight = args.button->mapTo(window, QPoint(args.button->width(), 0)).x();
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return comboGeometry({QRect(fieldTopLeft, field.size()), buttonRight, origin,
                          screen->geometry().y() + screen->geometry().height(), args.rows, onFolderPage(field)});
}

// Opens the table under alias in a free area, with its index, scope and view.
void openCopy(const ComboArgs& args, const std::string& alias)
{
    DBOPEN(true, "", args.table, alias, true, false);
    if (!args.indexFile.empty())
        ORDADD(args.indexFile);
    dbf::cdx::OrderSet& orders = orderSet(workspace().currentArea());
    if (!args.scope.empty() && orders.controlling() > 0)
        orders.setScope(bora::Value(args.scope), bora::Value(args.scope));
    if (!args.conditionText.empty())
        DBSETVIEW(viewCondition(args.conditionText), args.conditionText, args.keyExpression, true, args.unique);
}

// Closes the list on Escape and ends the waiting loop once the list is hidden (Escape, a click
// on a row, or a click outside the list, which closes a popup).
class CloseFilter : public QObject {
public:
    CloseFilter(QWidget& list, QEventLoop& loop) : QObject(&list), m_list(list), m_loop(loop) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            m_list.close();
            return true;
        }
        if (event->type() == QEvent::Hide)
            m_loop.quit();
        return false;
    }

private:
    QWidget& m_list;
    QEventLoop& m_loop;
};

// The grid filling the borderless list: no header, no cell lines, both scroll bars.
QTableView* makeListView(QFrame& list, const QRect& geometry)
{
    list.setGeometry(geometry);
    auto* layout = new QVBoxLayout(&list);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* view = new QTableView(&list);
    layout->addWidget(view);
    view->setFont(QFont("MS Sans Serif", 8));
    view->setShowGrid(false);
    view->verticalHeader()->setMinimumSectionSize(1);
    view->verticalHeader()->setDefaultSectionSize(15); // the list's height is made of 15-pixel rows
    view->horizontalHeader()->hide();
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return view;
}

// Runs the list until it closes; true when a row was clicked.
bool runList(const ComboArgs& args, dbf::workspace::WorkArea& area, const QRect& geometry)
{
    QFrame list(nullptr, Qt::Popup | Qt::FramelessWindowHint);
    QTableView* view = makeListView(list, geometry);
    const dbf::table::FieldDef& def = area.field(g_listedField);
    const kit::BrowseColumn columns[] = {
        {"", geometry.width() - 14, def.type == 'N' ? Qt::AlignRight : Qt::AlignLeft, &listedCell}};

    const std::uint32_t start = area.recno();
    kit::TWBrowse browse(*view, area, columns);
    TWBrowseSearch search(browse, area);
    KEYSEARCH();
    if (!area.eof()) {
        area.goTo(start);
        browse.refreshCurrent();
    }

    bool accepted = false;
    kit::Control& field = *args.field;
    const int listed = g_listedField;
    QObject::connect(view->selectionModel(), &QItemSelectionModel::currentChanged, &list, [&] {
        if (!area.eof())
            field.setValue(area.fieldValue(listed));
    });
    browse.onClick = browse.onDoubleClick = [&](int) {
        accepted = true;
        list.close();
    };
    browse.onKey = [&](char typed) {
        if (!args.keySearch)
            return false;
        KEYSEARCH(search, static_cast<unsigned char>(typed));
        return true;
    };
    QEventLoop loop;
    auto* filter = new CloseFilter(list, loop);
    view->installEventFilter(filter);
    list.installEventFilter(filter);
    g_openList = &list;
    list.show();
    view->setFocus();
    if (list.isVisible())
        loop.exec();
    g_openList = nullptr;
    return accepted;
}

} // namespace

QRect comboGeometry(const ComboPlace& place)
{
    int left = place.field.x() + 3;
    int top = place.field.y() + place.field.height() + 26;
    int width = place.buttonRight - place.field.x() - 5;
    const int height = (place.rows + 1) * 15 + 2;
    if (place.windowOrigin.y() + top + height > place.screenBottom - 10)
        top -= height + 25;
    if (place.inFolder) {
        top -= 26;
        left -= 3;
        width -= 1;
    }
    return {place.windowOrigin + QPoint(left, top), QSize(width, height)};
}

QWidget* openComboList()
{
    return g_openList;
}

void DBCOMBO(const ComboArgs& args)
{
    kit::Control& field = *args.field;
    const bora::Value old = field.value();
    const QRect geometry = listGeometry(args);
    field.widget()->setFocus();

    auto& ws = workspace();
    const int previous = ws.currentNumber();
    const std::string alias = GETNEWALIAS();
    bool accepted = false;
    try {
        openCopy(args, alias);
        dbf::workspace::WorkArea& area = ws.currentArea();
        g_listedField = listedFieldIndex(area, args.fieldName);
        std::string wanted = old.isText() ? trimmedRight(old.text()) : std::string();
        dbf::cdx::OrderSet& orders = orderSet(area);
        area.goTop();
        if (!wanted.empty() && orders.controlling() > 0) {
            dbf::expr::upperAnsiInPlace(wanted);
            if (!orders.seek(bora::Value(wanted)))
                area.goTop();
        }
        args.button->setEnabled(false);
        accepted = runList(args, area, geometry);
    } catch (...) {
        // Whatever was opened is closed (DBCLOSE ignores an alias that is not open).
        args.button->setEnabled(true);
        DBCLOSE(alias);
        ws.select(previous);
        throw;
    }
    if (!accepted)
        field.setValue(old);
    DBCLOSE(alias);
    ws.select(previous);
    if (accepted && field.onChange)
        field.onChange(field);
    args.button->setEnabled(true);
}

} // namespace bora::data
