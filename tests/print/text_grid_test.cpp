// SPDX-License-Identifier: MIT
// Texts on the print grid: rows, columns, alignment, justification and wrapping.
#include "print/print_fixture.h"
#include "print/text_grid.h"

#include "core/ansi.h"
#include "core/blanks.h"

#include <QStringList>
#include <algorithm>

namespace bora::test {
namespace {

using print::AMEMOLINE;
using print::kEndOfParagraph;
using print::PFEED;
using print::PRINTTXT;
using print::SETPROW;

// Passed for PRINTTXT's optional column and length when a call leaves them unset.
constexpr auto kNone = std::nullopt;

// Text on a new row at the margin.
void newLine(print::TPrinter& job, const QFont& font, std::vector<std::string> texts)
{
    // With no column, no length and both flags false, PRINTTXT starts a new row at the left
    // margin.
    PRINTTXT(texts, kNone, false, kNone, false, job, font);
}

// Text at column (0: right after the previous text) on the current row.
void at(print::TPrinter& job, const QFont& font, double column, const std::string& text)
{
    // A given column keeps the text on the current row. Column 0 places it right where the
    // previous text ended.
    PRINTTXT({text}, column, false, kNone, false, job, font);
}

// Unlike wordsOn, this searches every page and accepts words within 0.5 of the row, sorted left to
// right.
std::vector<PdfWord> wordsOnRow(const PdfDocument& pdf, double row)
{
    std::vector<PdfWord> result;
    for (const PdfWord& word : pdf.words)
        if (std::abs(gridRowOf(pdf, word.yMin) - row) < 0.5)
            result.push_back(word);
    std::sort(result.begin(), result.end(), [](const PdfWord& a, const PdfWord& b) { return a.xMin < b.xMin; });
    return result;
}

class PrintTxt : public PrintFixture {};

TEST_F(PrintTxt, EmptyTextsOnFreshPageMoveToRowThreeAndPrintNothing)
{
    auto job = startJob();
    const QFont font = job->makeFont(QStringLiteral("Courier New"), -10);
    // An empty list of texts still moves a fresh page to row 3 but draws nothing. The next text
    // then lands on row 4, at column 5, the left margin.
    newLine(*job, font, {});
    EXPECT_DOUBLE_EQ(SETPROW(), 3 * rowHeight(*job));
    newLine(*job, font, {"PRIMA"});
    const PdfDocument pdf = finish(*job);
    ASSERT_EQ(pdf.words.size(), 1u);
    EXPECT_EQ(pdf.words[0].text, QStringLiteral("PRIMA"));
    EXPECT_NEAR(gridRowOf(pdf, pdf.words[0].yMin), 4.0, 0.3);
    EXPECT_NEAR(gridColumnOf(pdf, pdf.words[0].xMin), 5.0, 0.2);
}

TEST_F(PrintTxt, ColumnZeroContinuesAndPositiveColumnStaysOnTheRow)
{
    auto job = startJob();
    const QFont regular = job->makeFont(QStringLiteral("Arial"), -9);
    const QFont bold = job->makeFont(QStringLiteral("Arial"), -9, true);
    // Two texts in one call end up on row 3 as two words, "PAG" and "N.". The later texts at
    // column 0 are glued to the word before them.
    PRINTTXT({"PAG", "N."}, kNone, false, kNone, false, *job, bold);
    at(*job, regular, 0, "12");
    // Column 38 plus the left margin of 5 gives grid column 43, which is checked below.
    at(*job, regular, 38, "REFERENTE:");
    at(*job, regular, 0, "ROSSI");
    const double row = SETPROW();
    newLine(*job, regular, {"SOTTO"});
    // A new line moves down exactly one row height from where the previous row was.
    EXPECT_DOUBLE_EQ(SETPROW(), row + rowHeight(*job));
    const PdfDocument pdf = finish(*job);

    const auto first = wordsOnRow(pdf, 3);
    QStringList texts;
    for (const PdfWord& word : first)
        texts << word.text;
    // The continuation follows without a gap: pdftotext reads "N." and "12" as one word.
    EXPECT_EQ(texts.join(u'|'), QStringLiteral("PAG|N.12|REFERENTE:ROSSI"));
    EXPECT_NEAR(gridColumnOf(pdf, first.at(2).xMin), 43.0, 0.2);
    EXPECT_NEAR(gridRowOf(pdf, pdf.find(QStringLiteral("SOTTO")).at(0).yMin), 4.0, 0.3);
}

TEST_F(PrintTxt, RightAlignedAndCentredFields)
{
    auto job = startJob();
    const QFont font = job->makeFont(QStringLiteral("Arial"), -9);
    newLine(*job, font, {"A"});
    PRINTTXT({"1.234,50"}, 62, true, 8, false, *job, font);
    newLine(*job, font, {"B"});
    PRINTTXT({"5,00"}, 62, true, 8, false, *job, font);
    newLine(*job, font, {"C"});
    // Column 28 with length 2 and the centre flag: the middle of the field is 28 + 1, plus the
    // margin 5, giving 34.
    PRINTTXT({"UM"}, 28, false, 2, true, *job, font);
    newLine(*job, font, {"D"});
    // Centring without a column or length uses the whole width, so the text's middle falls on
    // column 40.
    PRINTTXT({"MEZZO"}, kNone, false, kNone, true, *job, font);
    const PdfDocument pdf = finish(*job);

    // Column 62 + length 8 = 70, plus the margin of 5.
    EXPECT_NEAR(gridColumnOf(pdf, pdf.find(QStringLiteral("1.234,50")).at(0).xMax), 75.0, 0.1);
    EXPECT_NEAR(gridColumnOf(pdf, pdf.find(QStringLiteral("5,00")).at(0).xMax), 75.0, 0.1);
    const PdfWord um = pdf.find(QStringLiteral("UM")).at(0);
    EXPECT_NEAR(gridColumnOf(pdf, (um.xMin + um.xMax) / 2), 34.0, 0.2);
    const PdfWord middle = pdf.find(QStringLiteral("MEZZO")).at(0);
    EXPECT_NEAR(gridColumnOf(pdf, (middle.xMin + middle.xMax) / 2), 40.0, 0.2);
}

TEST_F(PrintTxt, JustifiedParagraphReachesTheBandExceptItsLastLine)
{
    auto job = startJob();
    const QFont font = job->makeFont(QStringLiteral("Arial"), -9);
    const std::string text =
        "Bulloni zincati a testa esagonale con dado e rondella, confezione da cento pezzi assortiti per "
        "carpenteria leggera e pesante";
    // The text is wrapped at 27 columns into at least three lines. Each line is then printed
    // justified within the same 27-column band.
    const auto lines = AMEMOLINE(text, 27, *job, font);
    ASSERT_GE(lines.size(), 3u);
    for (const std::string& l : lines)
        PRINTTXT({l}, kNone, false, kNone, false, *job, font, 27, true);
    // Without a band the text stretches to the right margin, which mirrors the left one.
    PRINTTXT({"uno due tre"}, kNone, false, kNone, false, *job, font, kNone, true);
    const PdfDocument pdf = finish(*job);

    // Every line starts at column 5. All lines but the last must end at 5 + 27 = 32; the last one
    // must stop short of 31.
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto words = wordsOnRow(pdf, 3.0 + i);
        ASSERT_FALSE(words.empty()) << i;
        EXPECT_NEAR(gridColumnOf(pdf, words.front().xMin), 5.0, 0.2) << i;
        const double end = gridColumnOf(pdf, words.back().xMax);
        if (i + 1 < lines.size())
            EXPECT_NEAR(end, 32.0, 0.15) << i;
        else
            EXPECT_LT(end, 31.0) << "the paragraph's last line is ragged";
    }
    // No character 0x7F may reach the PDF from the lines AMEMOLINE returned.
    for (const PdfWord& word : pdf.words)
        EXPECT_FALSE(word.text.contains(QChar(0x7F))) << word.text.toStdString();
    // The row right after the paragraph holds "uno due tre" justified with no band. Its last word
    // ends at column 75, as far from the right edge as the margin of 5 is from the left.
    const auto last = wordsOnRow(pdf, 3.0 + lines.size());
    ASSERT_EQ(last.size(), 3u);
    EXPECT_NEAR(gridColumnOf(pdf, last.back().xMax), 75.0, 0.15);
}

TEST_F(PrintTxt, HalfLineFeedAdvancesHalfARowUntilReset)
{
    auto job = startJob();
    const QFont font = job->makeFont(QStringLiteral("Courier New"), -10);
    newLine(*job, font, {"UNO"});
    // After PFEED(0.5) each new line moves half a row, so the texts land on rows 3, 3.5 and 4.
    // PFEED(1) restores full rows, putting "QUATTRO" on row 5.
    PFEED(0.5);
    newLine(*job, font, {"DUE"});
    newLine(*job, font, {"TRE"});
    PFEED(1);
    newLine(*job, font, {"QUATTRO"});
    const PdfDocument pdf = finish(*job);
    const QStringList names = {"UNO", "DUE", "TRE", "QUATTRO"};
    const double expected[] = {3.0, 3.5, 4.0, 5.0};
    for (int i = 0; i < names.size(); ++i)
        EXPECT_NEAR(gridRowOf(pdf, pdf.find(names[i]).at(0).yMin), expected[i], 0.3) << names[i].toStdString();
}

TEST_F(PrintTxt, AccentsOfTheDosCodePageAreConvertedAndColoursAccepted)
{
    auto job = startJob();
    const QFont font = job->makeFont(QStringLiteral("Arial"), -9);
    // The byte 0x85 must come out as "à". The two colour arguments only have to be accepted, since
    // the PDF text is checked for its characters alone.
    PRINTTXT({"QUALIT\x85"}, kNone, false, kNone, false, *job, font, kNone, false, 0x0000FF, 0xC0C0C0);
    const PdfDocument pdf = finish(*job);
    ASSERT_EQ(pdf.words.size(), 1u);
    EXPECT_EQ(pdf.words[0].text, QStringLiteral("QUALITà"));
}

class Amemoline : public PrintFixture {};

TEST_F(Amemoline, WrapsAtBlanksBreaksAndCutsLongWords)
{
    auto job = startJob();
    const QFont mono = job->makeFont(QStringLiteral("Courier New"), -10);
    // Ten grid columns in device units, the width every line but the last must fit within.
    const double limit = 10 * job->nHorzRes() / 80.0;
    const auto width = [&](const std::string& s) { return job->GetTextWidth(s, mono); };

    const std::string word(40, 'X');
    // A 40-character word with no blanks has to be cut. Each piece but the last fits, and adding
    // one more X would overflow it. Joined back, the pieces give the word plus the paragraph end,
    // so nothing is lost.
    const auto cut = AMEMOLINE(word, 10, *job, mono);
    ASSERT_GE(cut.size(), 2u);
    std::string joined;
    for (size_t i = 0; i < cut.size(); ++i) {
        joined += cut[i];
        if (i + 1 < cut.size()) {
            EXPECT_LE(width(cut[i]), limit);
            EXPECT_GT(width(cut[i] + "X"), limit) << "line " << i << " is not the longest that fits";
        }
    }
    EXPECT_EQ(joined, word + kEndOfParagraph);

    // 11 monospaced characters fit in 10 columns.
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> lines;
    };
    // Marks the last line of each paragraph. A CRLF ends one paragraph, so "uno\r\ndue" gives two
    // lines, each ending with it.
    const std::string end(1, kEndOfParagraph);
    // At this font 11 characters fit, so "uno due tre" is the longest first line. Trailing blanks
    // are dropped instead of becoming an empty line.
    const Case cases[] = {
        {"empty", "", {end}},
        {"fits", "uno due", {"uno due" + end}},
        {"wraps before the word that does not fit", "uno due tre quattro", {"uno due tre", "quattro" + end}},
        {"blank after the piece", "uno due tre quattro cinque", {"uno due tre", "quattro", "cinque" + end}},
        {"line break", "uno\r\ndue", {"uno" + end, "due" + end}},
        {"blank tail", "uno due tre quattro      ", {"uno due tre", "quattro" + end}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AMEMOLINE(c.text, 10, *job, mono), c.lines);
    }
    finish(*job);
}

// PLEFT as the rule gives it: ten characters cut at a time until the text fits, then added back
// one by one while it still fits, the last one taken off again.
std::string pleftByTheRule(const std::string& text, double columns, const print::TPrinter& job, const QFont& font)
{
    // The width allowed in device units: columns of an 80-column grid.
    const double maxWidth = columns * job.nHorzRes() / 80.0;
    std::string piece(bora::trimRight(text));
    // The text is cut right after its first CRLF, which is kept as part of the piece.
    if (const auto crlf = piece.find("\r\n"); crlf != std::string::npos)
        piece.resize(crlf + 2);
    const auto fits = [&](const std::string& s) { return job.GetTextWidth(s, font) <= maxWidth; };
    if (fits(piece))
        return piece;
    const std::string whole = piece;
    // Steps back ten characters at a time until the piece fits or is empty. For example, 25
    // characters of which 17 fit go 25 → 15.
    while (!piece.empty() && !fits(piece))
        piece.resize(piece.size() >= 10 ? piece.size() - 10 : 0);
    // Then one character at a time is added back while it still fits: 15 → 16 → 17 → 18, where 18
    // no longer fits.
    while (piece.size() < whole.size() && fits(piece))
        piece += whole[piece.size()];
    // Takes off the last character added, the one that made the piece overflow, giving 17.
    piece.pop_back();
    return piece;
}

// PLEFT finds the longest fitting beginning from the characters' widths and measures only near
// it: the same beginning as the rule, also where kerned pairs (AV, To, Ty) sit closer than their
// widths add up to, with wide and narrow letters, blanks and line breaks.
TEST_F(Amemoline, PleftFindsTheBeginningTheRuleFinds)
{
    auto job = startJob();
    const QFont regular = job->makeFont(QStringLiteral("Arial"), -9);
    const QFont bold = job->makeFont(QStringLiteral("Arial"), -9, true);
    const std::string texts[] = {
        "Vite autofilettante testa svasata zincata bianca per legno duro confezione da 10",
        "AVAVAVAVAVAVAVAVAVAVAVAVAVAVAVAVAVAVAVAVAVAV To Ty Te Yo Wa LT AY",
        "WWWWWWWWWWWWWWWWWWWWiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiMMMMMMMMMM",
        "Prima riga\r\nseconda riga molto lunga che non entra",
        "   ",
    };
    // Both fonts, all five texts and eight widths give 80 comparisons. They include half a column,
    // where hardly anything fits, and the full 80.
    for (const QFont* font : {&regular, &bold})
        for (const std::string& text : texts)
            for (double columns : {0.5, 1.0, 3.0, 7.0, 13.0, 27.0, 40.0, 80.0})
                EXPECT_EQ(print::PLEFT(text, columns, *job, *font), pleftByTheRule(text, columns, *job, *font))
                    << text << " in " << columns << " columns";
    finish(*job);
}

TEST(TextHelpers, MemoadjAndSpaces)
{
    const std::string end(1, kEndOfParagraph);
    // MEMOADJ puts the paragraph end before each CRLF and at the end of the text. It adds none
    // where one is already there, and an empty text becomes the end marker alone.
    EXPECT_EQ(print::MEMOADJ("uno\r\ndue"), "uno" + end + "\r\ndue" + end);
    EXPECT_EQ(print::MEMOADJ("uno" + end), "uno" + end);
    EXPECT_EQ(print::MEMOADJ(""), end);
    // SPACES counts every blank character in the text: one at each end, one between "a" and "b",
    // and two between "b" and "c", which makes five.
    EXPECT_EQ(print::SPACES(" a b  c "), 5);
    EXPECT_EQ(print::SPACES("abc"), 0);
}

} // namespace
} // namespace bora::test
