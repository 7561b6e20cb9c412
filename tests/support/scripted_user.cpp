// SPDX-License-Identifier: MIT
// The scripted person: matching events to expected steps, failing at once when the script and the
// program part ways, and acting on widgets by control id.
#include "support/scripted_user.h"

#include "kit/dialogs/dialog_template.h"
#include "kit/text/text_codec.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QPointer>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <gtest/gtest.h>

namespace bora::test {
namespace {

// The same limit serves the wait for a dialog to become active and pressAlt's wait for an animated
// button click to end.
constexpr int kActivationTimeoutMs = 2000;
// A broken script closes every dialog at once; a program that keeps opening dialogs regardless
// is stopped after this many, so that the run ends instead of going round for ever.
constexpr int kEventsAfterBreak = 100;

// Gives the kind names used in describe and in the message of stopWhenEndless; "?" covers any
// value outside the listed kinds.
const char* kindName(kit::ModalKind kind)
{
    switch (kind) {
    case kit::ModalKind::Dialog: return "Dialog";
    case kit::ModalKind::Message: return "Message";
    case kit::ModalKind::OpenFile: return "OpenFile";
    case kit::ModalKind::SaveFile: return "SaveFile";
    case kit::ModalKind::Folder: return "Folder";
    case kit::ModalKind::DropDown: return "DropDown";
    case kit::ModalKind::WaitBox: return "WaitBox";
    case kit::ModalKind::BusyBox: return "BusyBox";
    }
    return "?";
}

// Brings forward the folder pages that hold widget, as a person clicks a page's tab first.
void showPagesOf(QWidget& widget)
{
    // Climbs from the widget through its parents; each page held by a stacked widget inside a tab
    // widget is made current, so pages of nested folders all come forward.
    for (QWidget* page = &widget; page; page = page->parentWidget())
        if (auto* stack = qobject_cast<QStackedWidget*>(page->parentWidget()))
            if (auto* folder = qobject_cast<QTabWidget*>(stack->parentWidget()))
                folder->setCurrentWidget(page);
}

// The control with that id when it is of kind T and a person could use it.
template <typename T>
T* usable(QDialog& dialog, int id)
{
    QWidget* widget = kit::controlById(dialog, id);
    // Pages are brought forward only for a hidden control; one still hidden afterwards is hidden
    // by something other than its page and is reported as hidden.
    if (widget && !widget->isVisible())
        showPagesOf(*widget);
    auto* typed = qobject_cast<T*>(widget);
    if (!typed)
        ADD_FAILURE() << "dialog " << dialog.objectName().toStdString() << " has no suitable control " << id;
    else if (!widget->isVisible() || !widget->isEnabled())
        ADD_FAILURE() << "control " << id << " of dialog " << dialog.objectName().toStdString() << " is "
                      << (widget->isVisible() ? "disabled" : "hidden");
    else
        return typed;
    return nullptr;
}

// A broken script closes every dialog at once; stops the run when the program keeps opening them.
void stopWhenEndless(const kit::ModalEvent& event)
{
    // The counter is static: it spans every ScriptedUser in the process and is never reset.
    // Streams are flushed first because _Exit ends the process without running destructors or
    // flushing buffers.
    static int closedAfterBreak = 0;
    if (++closedAfterBreak > kEventsAfterBreak) {
        std::fprintf(stderr, "scripted user: the program keeps opening dialogs after the script broke; "
                             "last: %s '%s'\n", kindName(event.kind), event.title.toUtf8().constData());
        std::fflush(nullptr);
        std::_Exit(EXIT_FAILURE);
    }
}

} // namespace

void forceClose(QDialog& dialog)
{
    // The qualified call skips any override of done in a derived dialog, so a closing check cannot
    // keep it open.
    dialog.QDialog::done(QDialog::Rejected);  // past any closing check of a derived dialog
}

// Installs this object as the modal user and keeps the one it replaced; the destructor puts it
// back, so users can nest.
ScriptedUser::ScriptedUser() : m_previous(kit::setModalUser(this)) {}

ScriptedUser::~ScriptedUser()
{
    // The previous user is restored before any reporting, so a failure there cannot leave this
    // object installed.
    kit::setModalUser(m_previous);
    if (m_broken)
        return;  // the failure that broke it named the step expected next
    for (const Step& step : m_steps)
        ADD_FAILURE() << "expected modal event never appeared: " << describe(step).toStdString()
                      << "\n  seen: " << m_seen.join(" | ").toStdString();
}

ScriptedUser& ScriptedUser::expectDialog(const QString& name, Action action)
{
    return expectDialog(name, QString(), std::move(action));
}

ScriptedUser& ScriptedUser::expectDialog(const QString& name, const QString& title, Action action)
{
    // Fields follow Step's order: kind, name, title, text, action, fileName, listAction.
    m_steps.push_back({kit::ModalKind::Dialog, name, title, {}, std::move(action), {}, {}});
    return *this;
}

ScriptedUser& ScriptedUser::expectMessage(const QString& text, QMessageBox::StandardButton button,
                                          const QString& title)
{
    Action answer = [button](QDialog& dialog) {
        // A Message event's dialog is taken to be a QMessageBox; a missing button leaves the box
        // open, which act then reports and force-closes.
        auto& box = static_cast<QMessageBox&>(dialog);
        if (QAbstractButton* b = box.button(button))
            b->click();
        else
            ADD_FAILURE() << "message box has no button " << int(button);
    };
    m_steps.push_back({kit::ModalKind::Message, {}, title, text, std::move(answer), {}, {}});
    return *this;
}

ScriptedUser& ScriptedUser::expectMessage(const QString& text, Action action, const QString& title)
{
    m_steps.push_back({kit::ModalKind::Message, {}, title, text, std::move(action), {}, {}});
    return *this;
}

ScriptedUser& ScriptedUser::expectOpenFile(const QString& caption, const QString& fileName)
{
    m_steps.push_back({kit::ModalKind::OpenFile, {}, caption, {}, {}, fileName, {}});
    return *this;
}

ScriptedUser& ScriptedUser::expectSaveFile(const QString& caption, const QString& fileName)
{
    m_steps.push_back({kit::ModalKind::SaveFile, {}, caption, {}, {}, fileName, {}});
    return *this;
}

ScriptedUser& ScriptedUser::expectFolder(const QString& caption, const QString& folder)
{
    m_steps.push_back({kit::ModalKind::Folder, {}, caption, {}, {}, folder, {}});
    return *this;
}

ScriptedUser& ScriptedUser::expectDropDown(const QString& table, const QString& choice)
{
    return expectDropDown(table, [choice](QWidget& list) {
        // Escape goes to the list's focused child when it has one, else to the list itself.
        if (choice.isEmpty())
            QTest::keyClick(list.focusWidget() ? list.focusWidget() : &list, Qt::Key_Escape);
        else
            chooseFromList(list, choice);
    });
}

ScriptedUser& ScriptedUser::expectDropDown(const QString& table, ListAction action)
{
    m_steps.push_back({kit::ModalKind::DropDown, table, {}, {}, {}, {}, std::move(action)});
    return *this;
}

ScriptedUser& ScriptedUser::expectWaitBox(const QString& text, const QString& title)
{
    m_steps.push_back({kit::ModalKind::WaitBox, {}, title, text, {}, {}, {}});
    return *this;
}

ScriptedUser& ScriptedUser::expectBusyBox(const QString& text, const QString& title)
{
    m_steps.push_back({kit::ModalKind::BusyBox, {}, title, text, {}, {}, {}});
    return *this;
}

bool ScriptedUser::asksNothing(kit::ModalKind kind)
{
    return kind == kit::ModalKind::WaitBox || kind == kit::ModalKind::BusyBox;
}

bool ScriptedUser::matches(const Step& step, const kit::ModalEvent& event) const
{
    // An empty step title matches any title; dialogs and drop-downs are then told apart by name,
    // messages and boxes by text, file and folder dialogs by kind and title only. Example: a
    // Message step with text "X" and no title matches a Message event titled "Attenzione" with
    // text "X".
    if (step.kind != event.kind)
        return false;
    if (!step.title.isEmpty() && step.title != event.title)
        return false;
    if (step.kind == kit::ModalKind::Dialog || step.kind == kit::ModalKind::DropDown)
        return step.name == event.name;
    if (step.kind == kit::ModalKind::Message || asksNothing(step.kind))
        return step.text == event.text;
    return true;
}

bool ScriptedUser::takeStep(const kit::ModalEvent& event, const char* what, Step& step)
{
    // Every event is recorded, even after the break, so the seen trail shows what followed the
    // failure.
    m_seen << describe(event);
    if (m_broken)
        return false;
    if (m_steps.empty() || !matches(m_steps.front(), event)) {
        fail(what, event);
        return false;
    }
    // The step is moved out before it is popped, so its action survives the pop.
    step = std::move(m_steps.front());
    m_steps.pop_front();
    return true;
}

QString ScriptedUser::describe(const kit::ModalEvent& event)
{
    return QStringLiteral("%1 name='%2' title='%3' text='%4'")
        .arg(kindName(event.kind), event.name, event.title, event.text);
}

QString ScriptedUser::describe(const Step& step)
{
    return QStringLiteral("%1 name='%2' title='%3' text='%4'")
        .arg(kindName(step.kind), step.name, step.title, step.text);
}

void ScriptedUser::fail(const std::string& what, const kit::ModalEvent& event)
{
    QStringList open;
    for (const kit::ModalEvent& e : m_open)
        open << describe(e);
    ADD_FAILURE() << what << ": " << describe(event).toStdString() << "\n  expected: "
                  << (m_steps.empty() ? QStringLiteral("nothing") : describe(m_steps.front())).toStdString()
                  << "\n  open: " << (open.isEmpty() ? QStringLiteral("nothing") : open.join(" > ")).toStdString()
                  << "\n  seen: " << m_seen.join(" | ").toStdString();
    // Once broken, later events are closed without further failures; only the first mismatch is
    // reported.
    m_broken = true;
}

void ScriptedUser::act(QDialog& dialog, const kit::ModalEvent& event)
{
    // Read before takeStep, which may break the script itself: only events after an earlier break
    // count towards the endless limit.
    const bool wasBroken = m_broken;
    Step step;
    if (!takeStep(event, "unexpected modal event", step)) {
        if (wasBroken)
            stopWhenEndless(event);
        forceClose(dialog);
        return;
    }
    // A person acts on the window in front: focus moves (and fields complete their entry) only
    // in the active window.
    // A dialog over a parent counts as active for QWindow while its parent still has the
    // focus, so wait for the application to make it the active window.
    dialog.activateWindow();
    // qWaitFor keeps processing events until the dialog is active or the time runs out; a timeout
    // is reported, but the action still runs.
    if (!QTest::qWaitFor([&dialog] { return QApplication::activeWindow() == &dialog; }, kActivationTimeoutMs))
        ADD_FAILURE() << "modal dialog never became active: " << describe(event).toStdString();
    runAction([&] { step.action(dialog); }, event);
    // The action must have closed the dialog; if it is still visible, the failure is reported once
    // and the dialog is force-closed so the program's modal loop returns.
    if (dialog.isVisible()) {
        if (!m_broken)
            fail("modal dialog left open after its script step", event);
        forceClose(dialog);
    }
}

// Runs a script step's action on the window of event; what it throws fails the test, naming the window.
void ScriptedUser::runAction(const std::function<void()>& action, const kit::ModalEvent& event)
{
    // Pushed before the action and popped after it, including when it throws, since both catches
    // fall through; the act calls nested inside it push on top, keeping the outermost first.
    m_open.push_back(event);
    try {
        action();
    } catch (const std::exception& error) {
        fail(std::string("the script's action threw \"") + error.what() + "\" on", event);
    } catch (...) {
        fail("the script's action threw on", event);
    }
    m_open.pop_back();
}

QString ScriptedUser::chooseFile(const kit::ModalEvent& event)
{
    Step step;
    // A mismatch or a broken script answers with an empty name, which the file dialog takes as a
    // cancel.
    if (!takeStep(event, "unexpected file dialog", step))
        return {};
    return step.fileName;
}

void ScriptedUser::leftOpen(const kit::ModalEvent& event)
{
    if (event.kind == kit::ModalKind::DropDown) {
        if (!m_broken)
            fail("drop-down list left open after its script step", event);
        return; // the list is closed by its caller; the dialog under it goes on
    }
    if (!m_broken)
        fail("modal dialog left open after its script step", event);
    // Closes whatever modal dialog is in front, when it is a QDialog.
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
        forceClose(*dialog);
}

void ScriptedUser::actOnList(QWidget& list, const kit::ModalEvent& event)
{
    const bool wasBroken = m_broken;
    Step step;
    if (!takeStep(event, "unexpected drop-down list", step)) {
        if (wasBroken)
            stopWhenEndless(event);
        list.close();
        return;
    }
    // The action may delete the list, as a click that accepts a row can, so the guard is tested
    // before the list is touched again.
    QPointer<QWidget> guard(&list);
    runAction([&] { step.listAction(list); }, event);
    if (guard && guard->isVisible()) {
        if (!m_broken)
            fail("drop-down list left open after its script step", event);
        guard->close();
    }
}

void ScriptedUser::noticed(const kit::ModalEvent& event)
{
    m_seen << describe(event);
    // Boxes that ask nothing never fail the script: a box is recorded, and the next step is popped
    // only when it matches.
    if (!m_broken && !m_steps.empty() && matches(m_steps.front(), event))
        m_steps.pop_front();
}

void typeInto(QDialog& dialog, int id, const QString& keys)
{
    QWidget* widget = usable<QWidget>(dialog, id);
    if (!widget)
        return;
    widget->setFocus(Qt::OtherFocusReason);
    // Ctrl+A selects the whole text and Backspace erases it; Home then puts the caret at the start
    // before typing.
    QTest::keyClick(widget, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(widget, Qt::Key_Backspace);
    QTest::keyClick(widget, Qt::Key_Home);
    QTest::keyClicks(widget, keys);
}

void typeKeys(QDialog& dialog, int id, const QString& keys)
{
    if (QWidget* widget = usable<QWidget>(dialog, id)) {
        widget->setFocus(Qt::OtherFocusReason);
        QTest::keyClicks(widget, keys);
    }
}

void pressKey(QDialog& dialog, int id, int key, Qt::KeyboardModifiers modifiers)
{
    if (QWidget* widget = usable<QWidget>(dialog, id)) {
        widget->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(widget, Qt::Key(key), modifiers);
    }
}

void press(QDialog& dialog, int id)
{
    if (QWidget* widget = usable<QWidget>(dialog, id))
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

void pressAlt(QDialog& dialog, QChar letter)
{
    QWidget* target = dialog.focusWidget() ? dialog.focusWidget() : &dialog;
    // The key goes to the focused widget, or to the dialog when nothing has focus, and the
    // shortcut is resolved from there.
    QTest::keyClick(target, letter.toLower().toLatin1(), Qt::AltModifier);
    // A button answers its mnemonic with an animated click that lands a moment later: wait for it
    // (a label's mnemonic only moves the focus, and nothing is down).
    QPointer<QDialog> guard(&dialog);
    (void)QTest::qWaitFor([&] {
        if (!guard)
            return true;
        const auto buttons = guard->findChildren<QAbstractButton*>();
        return std::none_of(buttons.begin(), buttons.end(), [](const QAbstractButton* b) { return b->isDown(); });
    }, kActivationTimeoutMs);
}

void paste(QDialog& dialog, int id, const QString& text, bool selectAll)
{
    QWidget* widget = usable<QWidget>(dialog, id);
    if (!widget)
        return;
    QApplication::clipboard()->setText(text);
    widget->setFocus(Qt::OtherFocusReason);
    // Only line edits get the caret or selection placed; any other widget pastes wherever its own
    // caret is.
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        if (selectAll)
            edit->selectAll();
        else
            edit->setCursorPosition(0);
    }
    QTest::keyClick(widget, Qt::Key_V, Qt::ControlModifier);
}

void pickEntry(QDialog& dialog, int id, const QString& text)
{
    auto* combo = usable<QComboBox>(dialog, id);
    if (!combo)
        return;
    // An index below zero means no entry has that text; the combo is then left as it was.
    const int index = combo->findText(text);
    if (index < 0)
        ADD_FAILURE() << "combo " << id << " has no entry '" << text.toStdString() << "'";
    else
        combo->setCurrentIndex(index);
}

void tick(QDialog& dialog, int id, bool checked)
{
    auto* button = usable<QAbstractButton>(dialog, id);
    // Clicks only when the state differs, so ticking an already checked box does nothing, and a
    // change goes through the button's own click handling.
    if (button && button->isChecked() != checked)
        button->click();
}

QString qt(const std::string& ansiText)
{
    return kit::toQt(ansiText);
}

} // namespace bora::test
