// SPDX-License-Identifier: MIT
// The progress window of a print job (dialog PRINTDLG): the page being produced and a cancel
// button; Escape does not close it.
#pragma once

#include <QDialog>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace bora::print {

class ProgressWindow : public QObject {
    Q_OBJECT
public:
    // Shows the window non-modally, titled title; onCancel runs when "&Annulla" is pressed.
    ProgressWindow(const QString& title, std::function<void()> onCancel);
    ~ProgressWindow() override;

    void setPage(int page);
    QDialog& dialog() { return *m_dialog; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<QDialog> m_dialog;
    bool m_closing = false;
};

} // namespace bora::print
