// SPDX-License-Identifier: MIT
// Column list reports: a page header with title, date and page number, bold column titles under
// a rule, one line per record or array element, group footers and a totals line.
#pragma once

#include "print/t_printer.h"
#include "print/t_r_group.h"
#include "print/t_r_line.h"

#include <QFont>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace bora::print {

// A font as the program asks for it; height negative in points.
struct ReportFont {
    QString face;
    int height = -9;
    bool bold = false;
};

// The callbacks of Activate, in this order; every one may be left empty.
struct ReportEvents {
    std::function<bool()> bFor;
    std::function<bool()> bWhile;
    std::function<void()> bInit;
    std::function<void()> bEnd;
    std::function<void()> bStartPage;
    std::function<void()> bEndPage;
    std::function<void()> bEndGroup;
    std::function<void()> bStartLine;
    std::function<void()> bEndLine;
    std::function<void()> bAfterData;
};

class TReport {
public:
    // New: document names the print job (opened here, in preview mode when preview is set,
    // unless job is given); header, titles and footer are full-width lines of callbacks.
    // Fonts whose face is "Courier New" are made at 0.779 times their height.
    TReport(const std::string& document, std::vector<ValueBlock> header, const std::string& headerAlign,
            std::vector<ValueBlock> titles, const std::string& titleAlign, std::vector<ValueBlock> footer,
            const std::string& footerAlign, const std::vector<ReportFont>& fonts, bool summary = false,
            TPrinter* job = nullptr, bool preview = false);
    ~TReport();
    TReport(const TReport&) = delete;
    TReport& operator=(const TReport&) = delete;

    // The report every list print makes: header line with title (upper case), date and page
    // and three blank lines, fonts Arial 9 and Arial 9 bold, bold column titles, preview on
    // unless preview is false.
    static std::unique_ptr<TReport> forList(const std::string& document, const std::string& title,
                                            bool preview = true);

    TRLine& AddColumn(std::vector<ValueBlock> titles, std::vector<ValueBlock> lines,
                      std::vector<std::string> pictures = {}, std::optional<int> width = std::nullopt,
                      bool total = false, const std::string& align = "LEFT", int font = 1);
    TRGroup& AddGroup(std::function<bora::Value()> key, std::function<std::string()> footer,
                      std::function<int()> font = {}, bool eject = false);
    // Array mode over count items: data callbacks read item nAt (1-based).
    void SetArray(size_t count);
    // Table mode is the default: the current work area's table in its active order. Other
    // sources give their own position (get, or set when given; 0 at the end), go to the first
    // item, and skip n items returning how many were skipped.
    void SetNavigation(std::function<int(std::optional<int>)> rec, std::function<void()> goTop,
                       std::function<int(int)> skip);
    void SetColTitFont(int font);
    // Lays out the columns and prints the whole report, then previews or ends the job. A
    // runtime error inside ends the report quietly.
    void Activate(const ReportEvents& events = {});

    // Prints text at the current row in column column's position (1-based): with alignment 1
    // the band runs to the right end of the line, otherwise it is the column's width.
    void Say(int column, const std::string& text, int font = 1, int alignment = kAlignLeft);
    void StartLine();
    void EndLine() { nRow += nLineHeight; }
    void BackLine() { nRow -= nLineHeight; }
    // A rule across the line width just above the current row.
    void Line();
    bool NeedNewPage() const;
    // Rule, end-page callback, footer, new page with header, titles and column titles.
    void EndPage() { breakPage(true); }
    int Skip(int count);
    double GetTextWidth(const std::string& text, int font) const;

    // Draws text in band col..col+width at the current row (used by the line objects).
    void sayInBand(double row, double col, double width, const std::string& text, int font, int clr, int align);
    const QFont& font(int number) const;

    std::vector<QFont> aFont;
    std::unique_ptr<TRLine> oHeader;
    std::unique_ptr<TRLine> oTitle;
    std::unique_ptr<TRLine> oFooter;
    std::vector<std::unique_ptr<TRLine>> aColumns;
    std::vector<std::unique_ptr<TRGroup>> aGroups;
    bool lSummary = false;
    bool lPreview = false;
    TPrinter* oDevice = nullptr;
    std::function<int(std::optional<int>)> bRec;
    std::function<void()> bGoTop;
    std::function<int(int)> bSkip;
    double nTopMargin = 0.0;
    double nLeftMargin = 0.0;
    double nLineHeight = 0.0;
    double nLineWidth = 0.0;
    double nRow = 0.0;
    size_t nAt = 0;
    bool lSeparator = false;
    std::string cGrandTotal;
    bool lTotal = false;
    std::function<void()> bStartPage;
    std::function<void()> bEndPage;
    std::function<void()> bEndGroup;

private:
    void useCurrentTable();
    void breakPage(bool rule);
    void layOutColumns();
    bool hasCurrentItem() const;
    void startPage();
    void printFullWidth(const TRLine* line, int align);
    void printColumnTitles();
    void printData();
    bool checkGroups(bool last);
    void printGroupFooter(TRGroup& group, bool last);
    void printTotals();
    void addToTotals();
    void printFooterLines();
    void run(const ReportEvents& events);
    void printItem(const ReportEvents& events);
    void finishReport(const ReportEvents& events);

    std::unique_ptr<TPrinter> m_ownJob;
    int m_headerAlign = kAlignLeft;
    int m_titleAlign = kAlignCenter;
    int m_footerAlign = kAlignLeft;
    size_t m_arraySize = 0;
    bool m_tableMode = false;  // over the current work area (neither an array nor navigation given)
    int m_colTitFont = 0;  // 0: each column's own title fonts
    bool m_anyLine = false;
};

} // namespace bora::print
