// SPDX-License-Identifier: MIT
// The wait box: a non-modal box that stays on screen while the program works.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QProgressBar>
#include <memory>
#include <optional>
#include <QString>

namespace bora::kit {

class UserInputBlock;

class TMsgBox {
public:
    struct Range {
        int minimum = 0;
        int maximum = 0;
    };

    // Opens the box: in text form the text (lines separated by '\n') with the exclamation icon; in print
    // form the PRINTDLG template with its page counter at 0 and its button hidden. The window that
    // was active is disabled until End. The user cannot close the box. The box is on screen with
    // its text when New returns, stays above the program's window, and until End the program
    // drops the person's input (see UserInputBlock).
    static std::unique_ptr<TMsgBox> New(const QString& text, const QString& title, bool print,
                                        std::optional<Range> progress = std::nullopt);
    ~TMsgBox();
    TMsgBox(const TMsgBox&) = delete;
    TMsgBox& operator=(const TMsgBox&) = delete;

    // Enables the remembered window again and closes the box. Safe to call twice.
    void End();
    // Replaces the text of a text-form box; the box keeps its size.
    void SetMsg(const QString& text);
    // Moves the progress bar (present only when the box was opened with a range).
    void SetPos(int position);
    // Print form: advances the page counter and shows it.
    void nextPage();

    QDialog* oDlg() const { return m_oDlg.get(); }
    QProgressBar* oPrg() const { return m_oPrg; }
    QWidget* hWnd() const { return m_hWnd; }
    int nPag() const { return m_nPag; }
    bool isPrintForm() const { return m_print; }

    // Pixel size of a text-form box for the converted text (lines separated by '\n').
    static QSize textFormSize(const QString& text);

private:
    class CloseGuard;
    TMsgBox() = default;
    void buildTextForm(const QString& text);
    void buildPrintForm();
    void addProgress(Range range);
    void show();

    std::unique_ptr<QDialog> m_oDlg;
    QProgressBar* m_oPrg = nullptr;
    QPointer<QWidget> m_hWnd;
    int m_nPag = 0;
    bool m_print = false;
    bool m_ended = false;
    CloseGuard* m_guard = nullptr;
    std::unique_ptr<UserInputBlock> m_inputBlock;
};

} // namespace bora::kit
