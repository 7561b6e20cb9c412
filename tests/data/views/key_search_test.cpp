// SPDX-License-Identifier: MIT
// Incremental search on real tables through a browse that counts its redraws.
#include "data/views/key_search.h"

#include "data/views/views.h"
#include "view_tables.h"

namespace bora::data::test {
namespace {

// A browse for the search to drive: it hands over the work area and only counts redraw requests,
// so a test can tell whether the search moved the record.
class FakeBrowse final : public SearchBrowse {
public:
    explicit FakeBrowse(dbf::workspace::WorkArea& area) : m_area(area) {}
    dbf::workspace::WorkArea& area() override { return m_area; }
    void redrawAroundCurrent() override { ++redraws; }
    int redraws = 0;

private:
    // Held by reference, so the area must outlive the browse.
    dbf::workspace::WorkArea& m_area;
};

class KeySearch : public ViewTables {
protected:
    void SetUp() override
    {
        ViewTables::SetUp();
        // Called without arguments, it empties the search buffer that every browse shares, so no
        // test starts with letters left by an earlier one.
        KEYSEARCH();
    }
    // Types key and returns the name reached and the buffer.
    std::pair<std::string, std::string> type(FakeBrowse& browse, int key, const std::string& prefix = {})
    {
        KEYSEARCH(browse, key, prefix);
        // The buffer is read through searchBuffer(), not from the browse, because it is shared by
        // every browse.
        return {text(browse.area(), "NOME"), searchBuffer()};
    }
};

using Reached = std::pair<std::string, std::string>;

TEST_F(KeySearch, LettersNarrowTheSearchAndBackspaceWidensIt)
{
    auto& area = openCustomers({"VERDI", "ROSSI", "BIANCHI", "ROMANO", "RICCI"});
    // Order 2 is CLINOME, the upper-cased name, so the search sees BIANCHI, RICCI, ROMANO, ROSSI,
    // VERDI in that order.
    orderSet(area).setControlling(2);
    area.goTop();
    FakeBrowse browse(area);

    // The steps run in order on one browse, and each builds on the buffer the one before left.
    // Redraws is a running total. Backspace (8) drops the last letter and seeks again: "ROS"
    // becomes "RO", which reaches ROMANO, and each backspace redraws until the buffer is already
    // empty.
    const struct {
        int key;
        Reached reached;
        int redraws;
    } steps[] = {
        {'r', {"RICCI", "R"}, 1},       // lower case is searched upper-cased
        {'O', {"ROMANO", "RO"}, 2},
        {'X', {"ROMANO", "RO"}, 2},     // leads nowhere: discarded, the record stays
        {13, {"ROMANO", "RO"}, 2},      // not a printable key
        {'S', {"ROSSI", "ROS"}, 3},
        {8, {"ROMANO", "RO"}, 4},
        {8, {"RICCI", "R"}, 5},
        {8, {"BIANCHI", ""}, 6},        // an empty buffer finds the first record
        {8, {"BIANCHI", ""}, 6},
    };
    // The key is printed with each failure so a broken step can be found in the table.
    for (const auto& step : steps) {
        EXPECT_EQ(type(browse, step.key), step.reached) << "key " << step.key;
        EXPECT_EQ(browse.redraws, step.redraws) << "key " << step.key;
    }
}

TEST_F(KeySearch, MovingStartsANewSearchAndTheBufferIsShared)
{
    auto& area = openCustomers({"VERDI", "ROSSI", "BIANCHI", "ROMANO", "RICCI"});
    orderSet(area).setControlling(2);
    area.goTop();
    FakeBrowse browse(area);
    FakeBrowse other(area);
    EXPECT_EQ(type(browse, 'R'), (Reached{"RICCI", "R"}));
    EXPECT_EQ(type(other, 'O'), (Reached{"ROMANO", "RO"}));  // one buffer for every browse
    area.skip(1);                                             // the user moves to ROSSI
    // The record moved after the last search, so the buffer restarts: 'V' alone reaches VERDI
    // instead of extending "RO".
    EXPECT_EQ(type(browse, 'V'), (Reached{"VERDI", "V"}));
    // Without arguments it clears the buffer.
    KEYSEARCH();
    EXPECT_EQ(searchBuffer(), "");
    EXPECT_EQ(type(browse, 'B'), (Reached{"BIANCHI", "B"}));
}

TEST_F(KeySearch, PrefixKeepsTheSearchInsideTheOwnersRows)
{
    // The LFNOME key is the supplier code followed by the upper-cased name, so all of one
    // supplier's rows sit together in the order.
    make("LISTFOR", {"FORNITORE", "NOME"}, {{"1", "VITE"}, {"1", "DADO"}, {"2", "VITE"}, {"2", "BULLONE"}},
         {{"LFNOME.NTX", "FIELD -> fornitore + UPPER( FIELD -> nome )"}});
    DBOPEN(true, "", "LISTFOR");
    ORDADD("LFNOME");
    auto& area = workspace().currentArea();
    area.goTop();
    FakeBrowse browse(area);
    // The prefix is padded to the field's width of 12, so prefix plus typed letters compare
    // against the start of the LFNOME key.
    const std::string owner = "2           ";
    EXPECT_EQ(type(browse, 'V', owner), (Reached{"VITE", "V"}));
    EXPECT_EQ(text(area, "FORNITORE"), "2");
    // 'D' under supplier 2 finds no key, so the letter is dropped and both the record and the
    // buffer stay as they were.
    EXPECT_EQ(type(browse, 'D', owner), (Reached{"VITE", "V"}));  // DADO is supplier 1's
}

TEST_F(KeySearch, DeletedRecordLeftInAViewIsSkipped)
{
    auto& area = openCustomers({"ROSSI", "ROMANO", "VERDI"});
    orderSet(area).setControlling(2);
    // The view is built while all three records are live. In its name order it holds ROMANO, ROSSI
    // and VERDI.
    DBSETVIEW([] { return true; }, ".T.", {}, true);
    area.goTo(2);
    ASSERT_TRUE(area.lockRecord());
    area.deleteRecord();  // the view keeps its keys
    area.unlockAll();
    // The search starts from the last record, so reaching ROSSI means it searched from the first
    // key.
    area.goBottom();
    FakeBrowse browse(area);
    // In name order 'R' would first meet the deleted ROMANO. That record is passed over and ROSSI
    // is reached with a single redraw.
    EXPECT_EQ(type(browse, 'R'), (Reached{"ROSSI", "R"}));
    EXPECT_EQ(browse.redraws, 1);
}

TEST_F(KeySearch, WithoutAControllingOrderNothingMoves)
{
    auto& area = openCustomers({"VERDI", "ROSSI"});
    // Order 0 is the natural order with no index. The search neither moves nor redraws and leaves
    // the buffer empty.
    orderSet(area).setControlling(0);
    area.goTop();
    FakeBrowse browse(area);
    EXPECT_EQ(type(browse, 'R'), (Reached{"VERDI", ""}));
    EXPECT_EQ(browse.redraws, 0);
}

} // namespace
} // namespace bora::data::test
