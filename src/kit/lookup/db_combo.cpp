// SPDX-License-Identifier: MIT
// The drop-down list of DBCOMBO: geometry, the borderless list with its grid, and its closing.
#include "kit/lookup/db_combo.h"

#include "data/views/combo_table.h"
#include "kit/barrier/qt_barrier.h"
#include "kit/browse/twbrowse.h"
#include "kit/controls/control.h"
#include "kit/dialogs/dialog_font.h"
#include "kit/dialogs/modal.h"
#include "kit/lookup/browse_search.h"
#include "kit/text/text_codec.h"

#include <QApplication>
#include <QEventLoop>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace bora::kit {
namespace {

// The table of the open list; one list is open at a time.
const data::ComboTable* g_listed = nullptr;
QPointer<QWidget> g_openList;

BrowseCell listedCell(dbf::workspace::WorkArea&)
{
    return {g_listed->cellText()};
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

// The text the field shows, for the scripted user's record of the list.
QString fieldText(const Control& field)
{
    if (const auto* edit = qobject_cast<const QLineEdit*>(field.widget()))
        return edit->text().trimmed();
    return {};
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
    view->setFont(fittedDialogFont(QFont(QString::fromLatin1(kDialogFace), 8)));
    view->setShowGrid(false);
    view->verticalHeader()->setMinimumSectionSize(1);
    view->verticalHeader()->setDefaultSectionSize(15); // the list's height is made of 15-pixel rows
    view->horizontalHeader()->hide();
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return view;
}

// Runs the list until it closes; true when a row was accepted.
bool runList(const ComboArgs& args, const data::ComboTable& table, const QRect& geometry)
{
    QFrame list(nullptr, Qt::Popup | Qt::FramelessWindowHint);
    QTableView* view = makeListView(list, geometry);
    dbf::workspace::WorkArea& area = table.area();
    const BrowseColumn columns[] = {
        {"", geometry.width() - 14, table.rightAligned() ? Qt::AlignRight : Qt::AlignLeft, &listedCell}};

    const std::uint32_t start = area.recno();
    TWBrowse browse(*view, area, columns);
    TWBrowseSearch search(browse, area);
    data::KEYSEARCH();
    if (!area.eof()) {
        area.goTo(start);
        browse.refreshCurrent();
    }

    bool accepted = false;
    Control& field = *args.field;
    QObject::connect(view->selectionModel(), &QItemSelectionModel::currentChanged, &list, guarded([&] {
        if (!area.eof())
            field.setValue(table.value());
    }));
    // A click, a double click or Enter accepts the highlighted row, which may be the one
    // highlighted from the start, which no move has copied.
    const auto accept = [&] {
        if (!area.eof())
            field.setValue(table.value());
        accepted = true;
        list.close();
    };
    browse.onClick = browse.onDoubleClick = [&](int) { accept(); };
    browse.onEnter = accept;
    browse.onKey = [&](char typed) {
        if (!args.keySearch)
            return false;
        data::KEYSEARCH(search, static_cast<unsigned char>(typed));
        return true;
    };
    QEventLoop loop;
    auto* filter = new CloseFilter(list, loop);
    view->installEventFilter(filter);
    list.installEventFilter(filter);
    g_openList = &list;
    list.show();
    view->setFocus();
    if (list.isVisible()) {
        QWidget* window = field.widget()->window();
        offerList(list, ModalEvent{ModalKind::DropDown, toQt(args.source.table),
                                   window ? window->windowTitle() : QString(),
                                   fieldText(field), {}});
        loop.exec();
    }
    g_openList = nullptr;
    return accepted;
}

// Disables the drop-down button while the list is open, enables it again on every way out.
class ButtonLock {
public:
    explicit ButtonLock(QWidget* button) : m_button(button) { m_button->setEnabled(false); }
    ~ButtonLock()
    {
        if (m_button)
            m_button->setEnabled(true);
    }
    ButtonLock(const ButtonLock&) = delete;
    ButtonLock& operator=(const ButtonLock&) = delete;

private:
    QPointer<QWidget> m_button;
};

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
    Control& field = *args.field;
    const bora::Value old = field.value();
    const QRect geometry = listGeometry(args);
    field.widget()->setFocus();

    bool accepted = false;
    {
        ButtonLock lock(args.button);
        const data::ComboTable table(args.source, old);
        g_listed = &table;
        accepted = runList(args, table, geometry);
        g_listed = nullptr;
        if (!accepted)
            field.setValue(old);
    }
    if (accepted && field.onChange)
        field.onChange(field);
}

} // namespace bora::kit
