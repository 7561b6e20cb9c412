// SPDX-License-Identifier: MIT
// The scripted person: matching events to expected steps and acting on widgets by control id.
#include "support/scripted_user.h"

#include "kit/dialogs/dialog_template.h"
#include "kit/text/text_codec.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QTest>
#include <gtest/gtest.h>

namespace bora::test {
namespace {

constexpr int kActivationTimeoutMs = 2000;

const char* kindName(kit::ModalKind kind)
{
    switch (kind) {
    case kit::ModalKind::Dialog: return "Dialog";
    case kit::ModalKind::Message: return "Message";
    case kit::ModalKind::OpenFile: return "OpenFile";
    case kit::ModalKind::SaveFile: return "SaveFile";
    case kit::ModalKind::Folder: return "Folder";
    }
    return "?";
}

template <typename T>
T* control(QDialog& dialog, int id)
{
    auto* widget = qobject_cast<T*>(kit::controlById(dialog, id));
    if (!widget)
        ADD_FAILURE() << "dialog " << dialog.objectName().toStdString() << " has no suitable control " << id;
    return widget;
}

} // namespace

ScriptedUser::ScriptedUser() : m_previous(kit::setModalUser(this)) {}

ScriptedUser::~ScriptedUser()
{
    kit::setModalUser(m_previous);
    for (const Step& step : m_steps)
        ADD_FAILURE() << "expected modal event never appeared: " << describe(step).toStdString()
                      << "\n  seen: " << m_seen.join(" | ").toStdString();
}

ScriptedUser& ScriptedUser::expectDialog(const QString& name, Action action)
{
    m_steps.push_back({kit::ModalKind::Dialog, name, {}, {}, std::move(action), {}});
    return *this;
}

ScriptedUser& ScriptedUser::expectMessage(const QString& text, QMessageBox::StandardButton button,
                                          const QString& title)
{
    Action answer = [button](QDialog& dialog) {
        auto& box = static_cast<QMessageBox&>(dialog);
        if (QAbstractButton* b = box.button(button))
            b->click();
        else
            ADD_FAILURE() << "message box has no button " << int(button);
    };
    m_steps.push_back({kit::ModalKind::Message, {}, title, text, std::move(answer), {}});
    return *this;
}

ScriptedUser& ScriptedUser::expectMessage(const QString& text, Action action, const QString& title)
{
    m_steps.push_back({kit::ModalKind::Message, {}, title, text, std::move(action), {}});
    return *this;
}

ScriptedUser& ScriptedUser::expectOpenFile(const QString& caption, const QString& fileName)
{
    m_steps.push_back({kit::ModalKind::OpenFile, {}, caption, {}, {}, fileName});
    return *this;
}

ScriptedUser& ScriptedUser::expectSaveFile(const QString& caption, const QString& fileName)
{
    m_steps.push_back({kit::ModalKind::SaveFile, {}, caption, {}, {}, fileName});
    return *this;
}

ScriptedUser& ScriptedUser::expectFolder(const QString& caption, const QString& folder)
{
    m_steps.push_back({kit::ModalKind::Folder, {}, caption, {}, {}, folder});
    return *this;
}

bool ScriptedUser::matches(const Step& step, const kit::ModalEvent& event) const
{
    if (step.kind != event.kind)
        return false;
    if (!step.title.isEmpty() && step.title != event.title)
        return false;
    if (step.kind == kit::ModalKind::Dialog)
        return step.name == event.name;
    if (step.kind == kit::ModalKind::Message)
        return step.text == event.text;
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

void ScriptedUser::act(QDialog& dialog, const kit::ModalEvent& event)
{
    m_seen << describe(event);
    if (m_steps.empty() || !matches(m_steps.front(), event)) {
        ADD_FAILURE() << "unexpected modal event: " << describe(event).toStdString() << "\n  expected: "
                      << (m_steps.empty() ? QStringLiteral("nothing") : describe(m_steps.front())).toStdString();
        dialog.reject();
        return;
    }
    Step step = std::move(m_steps.front());
    m_steps.pop_front();
    // A person acts on the window in front: focus moves (and fields complete their entry) only
    // in the active window.
    dialog.activateWindow();
    if (!QTest::qWaitForWindowActive(&dialog, kActivationTimeoutMs))
        ADD_FAILURE() << "modal dialog never became active: " << describe(event).toStdString();
    step.action(dialog);
}

QString ScriptedUser::chooseFile(const kit::ModalEvent& event)
{
    m_seen << describe(event);
    if (m_steps.empty() || !matches(m_steps.front(), event)) {
        ADD_FAILURE() << "unexpected file dialog: " << describe(event).toStdString() << "\n  expected: "
                      << (m_steps.empty() ? QStringLiteral("nothing") : describe(m_steps.front())).toStdString();
        return {};
    }
    const QString fileName = m_steps.front().fileName;
    m_steps.pop_front();
    return fileName;
}

void ScriptedUser::leftOpen(const kit::ModalEvent& event)
{
    ADD_FAILURE() << "modal dialog left open after its script step: " << describe(event).toStdString();
}

void typeInto(QDialog& dialog, int id, const QString& keys)
{
    QWidget* widget = control<QWidget>(dialog, id);
    if (!widget)
        return;
    widget->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(widget, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(widget, Qt::Key_Backspace);
    QTest::keyClick(widget, Qt::Key_Home);
    QTest::keyClicks(widget, keys);
}

void pressKey(QDialog& dialog, int id, int key, Qt::KeyboardModifiers modifiers)
{
    if (QWidget* widget = control<QWidget>(dialog, id)) {
        widget->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(widget, Qt::Key(key), modifiers);
    }
}

void press(QDialog& dialog, int id)
{
    if (auto* button = control<QAbstractButton>(dialog, id))
        button->click();
}

void pickEntry(QDialog& dialog, int id, const QString& text)
{
    auto* combo = control<QComboBox>(dialog, id);
    if (!combo)
        return;
    const int index = combo->findText(text);
    if (index < 0)
        ADD_FAILURE() << "combo " << id << " has no entry '" << text.toStdString() << "'";
    else
        combo->setCurrentIndex(index);
}

void tick(QDialog& dialog, int id, bool checked)
{
    auto* button = control<QAbstractButton>(dialog, id);
    if (button && button->isChecked() != checked)
        button->click();
}

QString qt(const std::string& ansiText)
{
    return kit::toQt(ansiText);
}

} // namespace bora::test
