// SPDX-License-Identifier: MIT
// Index timings: building on 1,000,000 records (name, date and year-and-number keys) against
// SQLite's CREATE INDEX on the same data, random seeks, appends with two open indexes, and the
// open-attach-scope-sum-close cycle of a document list line, and the cost of the table-write mark
// on key updates ("mark"). Plain timed program; prints a table.
#include "dbf/cdx/cdx_builder.h"
#include "dbf/cdx/order_set.h"
#include "dbf/workspace/workspace.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <stdlib.h>

namespace {

using namespace bora;
using namespace bora::dbf;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Sets the row count of the big table and the range of the random seek keys, so fillTable and
// benchSeeks must keep to the same value for the seeks to find rows.
constexpr std::uint32_t kRecords = 1'000'000;

// Uses steady_clock, so a change to the system clock during a run does not change the timings.
double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Gives each index the same name on every run: words[i % 8] and words[(i / 8) % 8] make 64
// mixed-case prefixes, and the multiplication wraps in 32-bit unsigned arithmetic before the
// modulo; for example i = 9 gives "Bianchi & Bianchi S.R.L. " followed by that number.
std::string nameOf(std::uint32_t i)
{
    static const char* words[] = {"ROSSI", "Bianchi", "verdi", "ESPOSITO", "Romano", "colombo", "RICCI", "Marino"};
    return std::string(words[i % 8]) + " & " + words[(i / 8) % 8] + " S.R.L. " + std::to_string((i * 2654435761u) % 999983);
}

// One row's values as both fillTable and fillSqlite write them, so the table and the SQLite copy
// hold the same data.
struct Record {
    std::string name;
    Date date;
    int number;
};

// Year 2000..2019, month 1..12 and day 1..28 are valid in every month, so the dereference of
// fromYmd's result never meets an empty optional; i = 25 gives year 2005, month 2, day 26 and
// number (25 / 20) % 99999 + 1 = 2.
Record recordOf(std::uint32_t i)
{
    const int year = 2000 + static_cast<int>(i % 20);
    return {nameOf(i), *Date::fromYmd(year, 1 + static_cast<int>(i % 12), 1 + static_cast<int>(i % 28)),
            static_cast<int>((i / 20) % 99999) + 1};
}

// NUMERO's five digits hold recordOf's largest number, 99999, and CLIENTE's 35 characters are the
// width of the name key.
std::vector<table::FieldDef> fields() { return {{"CLIENTE", 'C', 35, 0}, {"DATA", 'D', 8, 0}, {"NUMERO", 'N', 5, 0}}; }

// Opens the table exclusively, appends every record and commits once at the end, so the fill
// writes no per-record commits.
void fillTable(const std::string& path, std::uint32_t count)
{
    workspace::Workspace ws;
    ws.createTable(path, fields());
    auto& area = ws.open(path, {.shared = false});
    for (std::uint32_t i = 0; i < count; ++i) {
        const Record r = recordOf(i);
        area.append();
        area.putField(0, Value(r.name));
        area.putField(1, Value(r.date));
        area.putField(2, Value(r.number));
    }
    area.commit();
}

void sqliteExec(sqlite3* db, const std::string& sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK)
        throw std::runtime_error(std::string("sqlite: ") + (error ? error : "?"));
}

// Every insert runs in one transaction, and the handle stays open for the caller, who must close
// it; dates go in as toDtos text, so SQLite's date and year indexes work on that text.
sqlite3* fillSqlite(const std::string& path, std::uint32_t count)
{
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqliteExec(db, "CREATE TABLE t(cliente TEXT, data TEXT, numero INTEGER)");
    sqliteExec(db, "BEGIN");
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO t VALUES(?,?,?)", -1, &insert, nullptr);
    for (std::uint32_t i = 0; i < count; ++i) {
        const Record r = recordOf(i);
        const std::string dtos = r.date.toDtos();
        // SQLITE_TRANSIENT makes SQLite copy the text, which matters because r and dtos are
        // destroyed at the end of each iteration.
        sqlite3_bind_text(insert, 1, r.name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, dtos.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 3, r.number);
        sqlite3_step(insert);
        // Reset lets the one prepared insert be reused; the bindings are overwritten on the next
        // pass.
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqliteExec(db, "COMMIT");
    return db;
}

// For each key, our build is timed and then SQLite's index on the same column; a ratio above 1
// means ours took longer. The BNAME.NTX this writes is the file benchSeeks attaches in main's full
// run.
void benchBuilds(const std::string& dir, const std::string& table)
{
    struct Key {
        const char* label;
        const char* file;
        const char* expr;
        const char* sqlite;
    };
    // SQLite has no year function on text, so the year-and-number key becomes a two-column index
    // on the first four characters of the date text and the number.
    const Key keys[] = {
        {"35-character name key", "BNAME.NTX", "UPPER( FIELD -> cliente )", "CREATE INDEX i1 ON t(upper(cliente))"},
        {"date key", "BDATE.NTX", "FIELD -> data", "CREATE INDEX i2 ON t(data)"},
        {"year-and-number key", "BNUM.NTX", "STR( YEAR( FIELD -> data ), 4 ) + STR( FIELD -> numero )",
         "CREATE INDEX i3 ON t(substr(data, 1, 4), numero)"},
    };
    sqlite3* db = fillSqlite(dir + "/bench.sqlite", kRecords);
    workspace::Workspace ws;
    auto& area = ws.open(table, {.shared = false});
    cdx::OrderSet orders(ws, area);
    for (const Key& k : keys) {
        auto start = Clock::now();
        orders.create(dir + "/" + k.file, k.expr);
        const double ours = secondsSince(start);
        start = Clock::now();
        sqliteExec(db, k.sqlite);
        const double theirs = secondsSince(start);
        // For example, 2.0 s against 1.0 s prints ratio 2.00.
        std::printf("build %-24s  %8.3f s   sqlite CREATE INDEX %8.3f s   ratio %.2f\n", k.label, ours, theirs, ours / theirs);
    }
    sqlite3_close(db);
}

// Seed 42 makes every run seek the same keys. The keys are uppercased because the index holds
// UPPER of the name, and they are built inside the timed loop, so the time includes nameOf.
void benchSeeks(const std::string& dir, const std::string& table, bool shared)
{
    workspace::Workspace ws;
    auto& area = ws.open(table, {.shared = shared});
    cdx::OrderSet orders(ws, area);
    // Attaches the existing name index, which benchBuilds or main's seeks-only path must already
    // have written.
    orders.add(dir + "/BNAME.NTX");
    std::mt19937 rng(42);
    std::uint32_t found = 0;
    const auto start = Clock::now();
    for (int i = 0; i < 1'000'000; ++i) {
        std::string key = nameOf(rng() % kRecords);
        for (char& c : key)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        found += orders.seek(Value(key)) ? 1 : 0;
    }
    const double s = secondsSince(start);
    std::printf("1,000,000 random seeks (%s, record read)  %8.3f s   %.2f us/seek   found %u\n",
                shared ? "shared, locked" : "exclusive", s, s * 1e6 / 1e6, found);
}

// Both indexes are created on the still empty table, so every later append must update both. Each
// of the 100,000 records is committed and unlocked on its own, and i * 7919 spreads the records
// over recordOf's patterns.
void benchAppends(const std::string& dir)
{
    const std::string table = dir + "/APPEND.DBF";
    workspace::Workspace ws;
    ws.createTable(table, fields());
    auto& area = ws.open(table, {.shared = true});
    cdx::OrderSet orders(ws, area);
    orders.create(dir + "/ANAME.NTX", "UPPER( FIELD -> cliente )");
    orders.create(dir + "/ANUM.NTX", "STR( YEAR( FIELD -> data ), 4 ) + STR( FIELD -> numero )");
    const auto start = Clock::now();
    for (std::uint32_t i = 0; i < 100'000; ++i) {
        const Record r = recordOf(i * 7919u);
        area.append();
        area.putField(0, Value(r.name));
        area.putField(1, Value(r.date));
        area.putField(2, Value(r.number));
        area.commit();
        // Releases what append and commit locked, so the locks do not build up across the loop.
        area.unlockAll();
    }
    const double s = secondsSince(start);
    // Microseconds per record are s * 1e6 / 1e5; for example 2 s prints 20.0.
    std::printf("append 100,000 records, 2 open indexes (shared)  %8.3f s   %.1f us/record\n", s, s * 1e6 / 1e5);
}

// What the table-write mark adds to each key update: the same 100,000 inserts into a shared
// index, once as plain updates and once as table writes (mark, then update and unmark).
void benchTableWriteMark(const std::string& dir)
{
    cdx::TagSpec spec;
    spec.name = "MARK";
    spec.keyExpr = "UPPER( cliente )";
    // Matches the 35-character padding given to every key below.
    spec.keyLen = 35;
    // Tells open that the tag holds character keys.
    const auto keyKind = [](const cdx::TagSpec&) { return cdx::KeyKind::Character; };
    double seconds[2] = {};
    for (int marked = 0; marked < 2; ++marked) {
        // Each round uses its own file, so the marked round does not start with the plain round's
        // 100,000 keys.
        const std::string path = dir + "/MARK" + std::to_string(marked) + ".NTX";
        // Writes an index file for the spec with no keys added here; the timed loop then inserts
        // into it.
        cdx::CdxBuilder(spec).write(path);
        auto index = cdx::CdxIndex::open(path, {.shared = true}, keyKind);
        const auto start = Clock::now();
        for (std::uint32_t i = 1; i <= 100'000; ++i) {
            std::string key = nameOf(i * 7919u);
            // nameOf's length varies, so each key is padded with spaces to the tag's keyLen of 35.
            key.resize(35, ' ');
            if (marked) {
                index->beginTableWrite();
                // Gets the same empty old key, key and record number i as the plain update, so
                // both rounds insert identical keys.
                index->finishTableWrite(std::nullopt, key, i, i, i);
            } else {
                index->update(std::nullopt, key, i);
            }
        }
        seconds[marked] = secondsSince(start);
    }
    // The ratio is marked time over plain time; for example 1.10 means the mark adds ten percent.
    std::printf("100,000 shared key inserts: plain %8.3f s   as table writes (marked) %8.3f s   ratio %.2f\n",
                seconds[0], seconds[1], seconds[1] / seconds[0]);
}

// i % 10,000 gives 10,000 codes with exactly ten rows each. Each of the 10,000 timed cycles opens
// a fresh workspace, attaches the index, scopes to one code and sums its rows.
void benchListLines(const std::string& dir)
{
    const std::string table = dir + "/ROWS.DBF";
    {
        // This workspace lives only inside the block, so the exclusive open is closed before the
        // timed shared opens begin.
        workspace::Workspace ws;
        ws.createTable(table, {{"FATTURA", 'C', 10, 0}, {"IMPONIB", 'N', 11, 2}});
        auto& area = ws.open(table, {.shared = false});
        for (std::uint32_t i = 0; i < 100'000; ++i) {
            area.append();
            const std::string code = std::to_string(1 + i % 10'000);
            area.putField(0, Value(std::string(10 - code.size(), ' ') + code));
            // 1.5 * (i % 97) runs from 0 to 144, well within N(11,2).
            area.putField(1, Value(1.5 * (i % 97)));
        }
        area.commit();
        cdx::OrderSet orders(ws, area);
        orders.create(dir + "/ROWS.NTX", "FIELD -> fattura");
    }
    double total = 0;
    const auto start = Clock::now();
    for (std::uint32_t i = 0; i < 10'000; ++i) {
        workspace::Workspace ws;
        auto& area = ws.open(table, {.shared = true});
        {
            // The inner block destroys the order set before closeAll closes the area it was built
            // on.
            cdx::OrderSet orders(ws, area);
            orders.add(dir + "/ROWS.NTX");
            const std::string code = std::to_string(1 + i);
            const Value key(std::string(10 - code.size(), ' ') + code);
            // With equal low and high bounds, only the keys of this one code are in scope.
            orders.setScope(key, key);
            area.goTop();
            // Stops at ten rows or at the end of the scope; since each code has ten rows, every
            // row of the code is summed.
            for (int n = 0; n < 10 && !area.eof(); ++n, area.skip())
                total += area.fieldValue(1).number();
        }
        ws.closeAll();
    }
    const double s = secondsSince(start);
    // Microseconds per cycle are s * 1e6 / 1e4.
    std::printf("open + attach + scope + sum 10 + close x10,000  %8.3f s   %.1f us/cycle   (sum %.0f)\n", s,
                s * 1e6 / 1e4, total);
}

}  // namespace

// With the argument "seeks" only the table, the name index and the seeks are run, with "build"
// only the name index build, with "append" only the appends (for profiling).
int main(int argc, char** argv)
{
    const bool seeksOnly = argc > 1 && std::string(argv[1]) == "seeks";
    // mkdtemp replaces the trailing XXXXXX in place, so it needs the string's writable buffer; if
    // it fails, main returns 1.
    std::string pattern = (fs::temp_directory_path() / "bora-cdx-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        return 1;
    const std::string dir = pattern;
    const std::string table = dir + "/BIG.DBF";
    // The mark and append modes do not use BIG.DBF, so they skip the million-record fill.
    if (argc > 1 && std::string(argv[1]) == "mark") {
        benchTableWriteMark(dir);
        fs::remove_all(dir);
        return 0;
    }
    if (argc > 1 && std::string(argv[1]) == "append") {
        benchAppends(dir);
        fs::remove_all(dir);
        return 0;
    }
    auto start = Clock::now();
    fillTable(table, kRecords);
    std::printf("(fill 1,000,000-record table %.1f s)\n", secondsSince(start));
    // Times only our name-index build on the freshly filled table.
    if (argc > 1 && std::string(argv[1]) == "build") {
        {
            workspace::Workspace ws;
            auto& area = ws.open(table, {.shared = false});
            start = Clock::now();
            cdx::OrderSet(ws, area).create(dir + "/BNAME.NTX", "UPPER( FIELD -> cliente )");
            std::printf("build name key %.3f s\n", secondsSince(start));
        }
        fs::remove_all(dir);
        return 0;
    }
    // Builds the name index untimed, which benchSeeks needs, then runs only the exclusive seeks.
    if (seeksOnly) {
        {
            workspace::Workspace ws;
            auto& area = ws.open(table, {.shared = false});
            cdx::OrderSet(ws, area).create(dir + "/BNAME.NTX", "UPPER( FIELD -> cliente )");
        }
        benchSeeks(dir, table, false);
        fs::remove_all(dir);
        return 0;
    }
    // benchBuilds must run first: it writes BNAME.NTX, which both seek runs attach.
    benchBuilds(dir, table);
    benchSeeks(dir, table, true);
    benchSeeks(dir, table, false);
    benchAppends(dir);
    benchListLines(dir);
    // Removes the temporary folder along with every table and index the run made.
    fs::remove_all(dir);
    return 0;
}
