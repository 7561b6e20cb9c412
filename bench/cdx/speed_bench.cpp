// SPDX-License-Identifier: MIT
// Engine speed against its yardsticks, each side run in the same process and the ratio printed:
// a view build against one sequential scan with the same condition, the list title counts,
// an index build and the archive rebuild against SQLite, random seeks against SQLite lookups.
//
//   speed_bench prepare DIR   tables and SQLite copies (once; the other steps reuse them)
//   speed_bench view DIR      DBSETVIEW-style build vs one scan evaluating the condition
//   speed_bench count DIR     title counts "n di m" after another station's change, with and without a view
//   speed_bench build DIR     1,000,000 35-byte keys vs SQLite CREATE INDEX
//   speed_bench rebuild DIR   24 index files of a 400,000-record archive vs SQLite building the same
//   speed_bench prepare-archive DIR [RECORDS]   the archive again, with about RECORDS records (1900000 for
//                             the size of a large firm's archive)
//   speed_bench seek DIR      1,000,000 random seeks with the record read (shared) vs SQLite lookups
//   speed_bench build-ours DIR / build-sqlite DIR   one side of "build" once, to time or profile alone
//   speed_bench rebuild-ours DIR [threads] / rebuild-sqlite DIR   one side of "rebuild" once
#include "data/schema/schema_tables.h"
#include "dbf/cdx/index_rebuild.h"
#include "dbf/cdx/order_set.h"
#include "dbf/expr/expression.h"
#include "dbf/workspace/deleted_switch.h"
#include "dbf/workspace/workspace.h"
#include "dbf/workspace/workspace_environment.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <time.h>

// Under callgrind (--collect-atstart=no) each title count is its own profile, in instructions.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
// Without the valgrind header, these make the callgrind hooks do nothing; the dump macro still
// uses its label, so the call sites compile unchanged.
#define CALLGRIND_DUMP_STATS_AT(label) (void)(label)
#endif

namespace {

using namespace bora;
using namespace bora::dbf;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Rows in BIG.DBF and the range of the random seek keys, so prepareBig and stepSeek must keep to
// the same value.
constexpr std::uint32_t kRecords = 1'000'000;
// The archive size that baseShare's numbers are sized for; archiveShare scales them by records /
// kArchiveRecords.
constexpr std::uint32_t kArchiveRecords = 400'000;
// (i * 7) % 10 is 0 exactly when i % 10 is 0, so each city gets every tenth record; "Milano"
// matches 100,000 of the 1,000,000 rows, the count stepView's scan and view must agree on.
const char* const kCities[] = {"Milano", "Roma", "Torino", "Napoli", "Bologna", "Firenze", "Genova", "Bari", "Verona", "Padova"};

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Processor time of the calling thread: on a busy machine it leaves out the time spent waiting
// for a processor, which wall time includes.
double threadCpuSeconds()
{
    // clock_gettime with the thread clock gives seconds and nanoseconds, which are summed into one
    // double.
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The same generator the name index was built from, so uppercased results are keys that exist in
// BNAME.NTX.
std::string nameOf(std::uint32_t i)
{
    static const char* words[] = {"ROSSI", "Bianchi", "verdi", "ESPOSITO", "Romano", "colombo", "RICCI", "Marino"};
    return std::string(words[i % 8]) + " & " + words[(i / 8) % 8] + " S.R.L. " + std::to_string((i * 2654435761u) % 999983);
}

// The unsigned char cast keeps toupper's argument non-negative for bytes above 127; the string is
// taken by value and returned changed.
std::string upper(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// --- SQLite helpers --------------------------------------------------------------------------

void sqliteExec(sqlite3* db, const std::string& sql)
{
    // Puts the failing SQL in the exception text, so a bad statement built by sqlKey shows itself.
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK)
        throw std::runtime_error("sqlite: " + std::string(error ? error : "?") + " in " + sql);
}

sqlite3* openSqlite(const std::string& path)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK)
        throw std::runtime_error("sqlite open " + path);
    return db;
}

// Owns one prepared statement for the life of a scope; if prepare fails, the constructor throws
// with SQLite's message, and the destructor finalizes the statement.
struct Statement {
    sqlite3_stmt* s = nullptr;
    Statement(sqlite3* db, const std::string& sql)
    {
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK)
            throw std::runtime_error("sqlite prepare: " + sql + ": " + sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(s); }
};

// --- The 1,000,000-record table ---------------------------------------------------------------

std::vector<table::FieldDef> bigFields()
{
    // IMPORTO's N(12,2) holds prepareBig's amounts of 0.00 to 999.99, and NUMERO's N(5) holds
    // numbers up to 99999.
    return {{"CLIENTE", 'C', 35, 0}, {"CITTA", 'C', 30, 0}, {"INDIRIZZO", 'C', 35, 0},
            {"DATA", 'D', 8, 0},     {"NUMERO", 'N', 5, 0}, {"IMPORTO", 'N', 12, 2}};
}

// One loop writes the same values to the DBF and to SQLite. Afterwards SQLite gets iname on
// upper(cliente), which stepSeek's lookup can use, and the table gets BNAME.NTX, which the seek
// and count steps attach.
void prepareBig(const std::string& dir)
{
    const std::string table = dir + "/BIG.DBF";
    workspace::Workspace ws;
    ws.createTable(table, bigFields());
    auto& area = ws.open(table, {.shared = false});
    sqlite3* db = openSqlite(dir + "/big.sqlite");
    sqliteExec(db, "PRAGMA journal_mode=DELETE");
    sqliteExec(db, "CREATE TABLE t(cliente TEXT, citta TEXT, indirizzo TEXT, data TEXT, numero INTEGER, importo REAL)");
    sqliteExec(db, "BEGIN");
    {
        Statement insert(db, "INSERT INTO t VALUES(?,?,?,?,?,?)");
        for (std::uint32_t i = 0; i < kRecords; ++i) {
            const std::string name = nameOf(i);
            const std::string city = kCities[(i * 7) % 10];
            // Ends with i, so every street is distinct.
            const std::string street = "Via " + std::to_string(i % 997) + " Settembre " + std::to_string(i);
            const Date date = *Date::fromYmd(2000 + static_cast<int>(i % 20), 1 + static_cast<int>(i % 12), 1 + static_cast<int>(i % 28));
            const int number = static_cast<int>((i / 20) % 99999) + 1;
            // (i % 100000) / 100.0 runs from 0.00 to 999.99.
            const double amount = (i % 100000) / 100.0;
            area.append();
            area.putField(0, Value(name));
            area.putField(1, Value(city));
            area.putField(2, Value(street));
            area.putField(3, Value(date));
            area.putField(4, Value(number));
            area.putField(5, Value(amount));
            const std::string dtos = date.toDtos();
            sqlite3_bind_text(insert.s, 1, name.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert.s, 2, city.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert.s, 3, street.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert.s, 4, dtos.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(insert.s, 5, number);
            sqlite3_bind_double(insert.s, 6, amount);
            sqlite3_step(insert.s);
            sqlite3_reset(insert.s);
        }
        // Commits the table inside the block, so the insert statement is finalized before SQLite's
        // COMMIT runs.
        area.commit();
    }
    sqliteExec(db, "COMMIT");
    sqliteExec(db, "CREATE INDEX iname ON t(upper(cliente))");
    sqlite3_close(db);
    cdx::OrderSet(ws, area).create(dir + "/BNAME.NTX", "UPPER( FIELD -> cliente )");
}

// --- The 400,000-record archive ---------------------------------------------------------------

// Records per table for the 400,000-record archive: document rows weigh most, master files least.
std::uint32_t baseShare(std::string_view table)
{
    // PARAMETRI always gets one record. Row tables are the names longer than three characters
    // ending in 'D', with the two DDT tables excluded by name, since they count as headers below.
    if (table == data::tables::PARAMETRI)
        return 1;
    const bool rows = table.size() > 3 && table.back() == 'D' && table != data::tables::DDTFOR && table != data::tables::DDTCLI;
    if (rows)
        return 36'000;  // 7 row tables
    if (table == data::tables::ORDIFOR || table == data::tables::DDTFOR || table == data::tables::FATTFOR ||
        table == data::tables::ORDICLI || table == data::tables::DDTCLI || table == data::tables::FATTCLI ||
        table == data::tables::NOTECLI)
        return 12'000;  // 7 headers
    if (table == data::tables::PRIMANOTA)
        return 20'000;
    return 6'300;  // 7 master and price-list tables
}

// The same proportions for about `records` records in all.
std::uint32_t archiveShare(std::string_view table, std::uint32_t records)
{
    const std::uint32_t base = baseShare(table);
    // The single PARAMETRI record is never scaled. For the others the product is taken in 64 bits:
    // 36,000 * 1,900,000 would overflow 32 bits, and 36,000 * 1,900,000 / 400,000 gives 171,000.
    return base == 1 ? 1 : static_cast<std::uint32_t>(std::uint64_t(base) * records / kArchiveRecords);
}

// Gives each field a value from the record index alone. CODICE is unique per record, document
// numbers and other ten-character fields repeat every four records (i = 0..3 all give "1000000"),
// TIPO is "S" when i % 3 is 0, and the rest get names cut to the field length.
Value archiveValue(const data::FieldSpec& f, std::uint32_t i)
{
    const std::string_view n = f.name;
    switch (f.type) {
    case data::FieldType::Character: {
        std::string text;
        if (n == "CODICE")
            text = std::to_string(1'000'000 + i);
        else if (n == "ORDINE" || n == "DDT" || n == "FATTURA" || n == "NOTA" || (f.length == 10 && n != "TIPO"))
            text = std::to_string(1'000'000 + i / 4);
        else if (n == "TIPO")
            text = i % 3 ? "P" : "S";
        else
            text = nameOf(i);
        if (text.size() > static_cast<std::size_t>(f.length))
            text.resize(static_cast<std::size_t>(f.length));
        return Value(text);
    }
    case data::FieldType::Numeric: {
        double limit = 1;
        // Counts the digits left after the decimal point and its decimals, less one more position,
        // capped at 9 so the limit fits the uint32_t cast. N(12,2) gives 12 - 3 - 1 = 8, so values
        // are i % 100,000,000; N(5,0) gives i % 10,000; N(1,0) leaves the limit at 1, so every
        // value is 0.
        for (int d = 0; d < f.length - (f.decimals ? f.decimals + 1 : 0) - 1 && d < 9; ++d)
            limit *= 10;
        return Value(static_cast<double>(i % static_cast<std::uint32_t>(limit)));
    }
    case data::FieldType::Date:
        // Years 2015..2024 with days up to 28, so fromYmd always yields a date.
        return Value(*Date::fromYmd(2015 + static_cast<int>(i % 10), 1 + static_cast<int>(i % 12), 1 + static_cast<int>(i % 28)));
    case data::FieldType::Logical: return Value(i % 2 == 0);
    case data::FieldType::Memo: return Value(std::string());
    }
    // Reached only for a type value outside the cases above.
    return Value();
}

// SQL for a key expression of the schema, computed from the record's columns as ours is.
std::string sqlKey(std::string_view key)
{
    if (key.starts_with("STR( YEAR("))
        return "printf('%4d%10d', CAST(substr(data, 1, 4) AS INTEGER), numero)";
    std::string sql;
    std::string_view rest = key;
    while (!rest.empty()) {
        const std::size_t plus = rest.find(" + ");
        std::string_view part = rest.substr(0, plus);
        rest = plus == std::string_view::npos ? std::string_view() : rest.substr(plus + 3);
        const bool up = part.starts_with("UPPER(");
        const std::size_t arrow = part.find("-> ");
        std::string column(part.substr(arrow + 3));
        column.erase(column.find_first_of(" )") == std::string::npos ? column.size() : column.find_first_of(" )"));
        if (!sql.empty())
            sql += " || ";
        sql += up ? "upper(" + column + ")" : column;
    }
    return sql;
}

// Each table spec gets a DBF and a SQLite table with the same column names and archiveShare rows,
// one transaction per table. No index is built here; the rebuild step makes them on both sides.
void prepareArchive(const std::string& dir, std::uint32_t records)
{
    const std::string folder = dir + "/archive";
    fs::create_directories(folder);
    sqlite3* db = openSqlite(dir + "/archive.sqlite");
    sqliteExec(db, "PRAGMA journal_mode=DELETE");
    std::uint32_t total = 0;
    for (const data::TableSpec& spec : data::kTables) {
        std::vector<table::FieldDef> defs;
        std::string columns, marks;
        for (const data::FieldSpec& f : spec.fields) {
            defs.push_back({std::string(f.name), data::typeLetter(f.type), f.length, f.decimals});
            columns += (columns.empty() ? "" : ", ") + std::string(f.name);
            // Builds one placeholder per field, for example "?,?,?" for three fields.
            marks += marks.empty() ? "?" : ",?";
        }
        const std::string path = folder + "/" + std::string(spec.name) + ".DBF";
        workspace::Workspace ws;
        ws.createTable(path, defs);
        auto& area = ws.open(path, {.shared = false});
        sqliteExec(db, "CREATE TABLE " + std::string(spec.name) + "(" + columns + ")");
        sqliteExec(db, "BEGIN");
        Statement insert(db, "INSERT INTO " + std::string(spec.name) + " VALUES(" + marks + ")");
        const std::uint32_t count = archiveShare(spec.name, records);
        for (std::uint32_t i = 0; i < count; ++i) {
            area.append();
            // SQLite's bind columns start at 1, while putField's k starts at 0, so both counters
            // advance together.
            int column = 1;
            for (std::size_t k = 0; k < spec.fields.size(); ++k, ++column) {
                const Value v = archiveValue(spec.fields[k], i);
                area.putField(static_cast<int>(k), v);
                // Binds by the value's type: text as text, dates as toDtos text as in the big
                // table, logicals as 0 or 1, anything else as a double. SQLITE_TRANSIENT copies
                // the temporary toDtos string before it is destroyed at the end of the statement.
                if (v.isText())
                    sqlite3_bind_text(insert.s, column, v.text().c_str(), -1, SQLITE_TRANSIENT);
                else if (v.isDate())
                    sqlite3_bind_text(insert.s, column, v.date().toDtos().c_str(), -1, SQLITE_TRANSIENT);
                else if (v.type() == Value::Type::Logical)
                    sqlite3_bind_int(insert.s, column, v.logical());
                else
                    sqlite3_bind_double(insert.s, column, v.number());
            }
            sqlite3_step(insert.s);
            sqlite3_reset(insert.s);
        }
        area.commit();
        sqliteExec(db, "COMMIT");
        total += count;
    }
    sqlite3_close(db);
    std::printf("archive: %u records in %zu tables\n", total, std::size(data::kTables));
}

// --- Steps -------------------------------------------------------------------------------------

struct Shared {
    // The workspace and its one shared area travel together; area points into ws, so it is valid
    // only while this object lives.
    workspace::Workspace ws;
    workspace::WorkArea* area;
    explicit Shared(const std::string& table) { area = &ws.open(table, {.shared = true}); }
};

// The list windows' view condition: the text and "!DELETED()", evaluated on the current record.
std::function<bool()> conditionOf(workspace::Workspace& ws, const std::string& text)
{
    // The environment is tied to whichever area is current when this is called, so callers must
    // call it with the table's area current. The lambda keeps the shared environment alive for as
    // long as the test is kept.
    auto env = std::make_shared<workspace::WorkspaceEnvironment>(ws, ws.currentArea().number());
    // The parentheses keep an OR inside text from binding looser than the added .AND.
    const expr::Expression test = expr::Expression::compile("(" + text + ") .AND. !DELETED()", env.get());
    return [env, test] { return test.isTrue(*env); };
}

// Each of three rounds scans the table counting matches, then rebuilds the view, and throws if the
// view's key count differs from the scan. The best time of each side is kept; with kCities,
// 100,000 rows match.
void stepView(const std::string& dir)
{
    const char* condition = "UPPER( FIELD -> citta ) = \"MILANO\"";
    Shared s(dir + "/BIG.DBF");
    cdx::OrderSet orders(s.ws, *s.area);
    const auto test = conditionOf(s.ws, condition);
    double best = 1e9, bestScan = 1e9;
    for (int round = 0; round < 3; ++round) {
        auto start = Clock::now();
        std::uint32_t matched = 0;
        for (s.area->goTop(); !s.area->eof(); s.area->skip())
            matched += test() ? 1 : 0;
        bestScan = std::min(bestScan, secondsSince(start));
        // Drops the previous round's view from the order set before the same file is built again.
        orders.clear();
        start = Clock::now();
        orders.createView(dir + "/\x7FVIEW1.NTX", "UPPER( FIELD -> cliente )", test, false);
        best = std::min(best, secondsSince(start));
        if (orders.keyCount() != matched)
            throw std::runtime_error("view holds " + std::to_string(orders.keyCount()) + " keys, scan matched " +
                                     std::to_string(matched));
    }
    std::printf("view of 1,000,000 records (%s, shared): build %.3f s, one scan %.3f s, ratio %.2f (target <= 1.5)\n",
                condition, best, bestScan, best / bestScan);
    fs::remove(dir + "/\x7FVIEW1.NTX");
}

// The title of a list window: keys of the controlling order (the view when there is one) and
// of the first order, both within the controlling order's scopes.
std::pair<std::uint64_t, std::uint64_t> title(cdx::OrderSet& orders)
{
    // keyCount() counts the controlling order and keyCount(1) the first order.
    return {orders.keyCount(), orders.keyCount(1)};
}

// Two shared opens of the same table act as two stations. Before each timed count the other
// station appends and deletes a record, and three cases are measured: unscoped, scoped, and with a
// view.
void stepCount(const std::string& dir)
{
    Shared s(dir + "/BIG.DBF");
    cdx::OrderSet orders(s.ws, *s.area);
    orders.add(dir + "/BNAME.NTX");
    // Another station: its appends change the index, so each count must look afresh.
    Shared other(dir + "/BIG.DBF");
    cdx::OrderSet otherOrders(other.ws, *other.area);
    otherOrders.add(dir + "/BNAME.NTX");
    const auto change = [&](std::uint32_t i) {
        other.area->append();  // the new record stays locked: deleted again at once
        other.area->putField(0, Value(nameOf(i)));
        other.area->commit();
        other.area->deleteRecord();
        other.area->unlockAll();
    };
    const auto measure = [&](const char* label) {
        std::vector<double> ms, cpu;
        std::pair<std::uint64_t, std::uint64_t> counts;
        // Fifteen counts; after sorting, the median is element 7 and the maximum the last.
        for (int i = 0; i < 15; ++i) {
            // Names from kRecords upward, one per count.
            change(kRecords + static_cast<std::uint32_t>(i));
            const double cpuStart = threadCpuSeconds();
            const auto start = Clock::now();
            // Collection is on only around the title call, and each count is dumped under its
            // label.
            CALLGRIND_TOGGLE_COLLECT;
            counts = title(orders);
            CALLGRIND_TOGGLE_COLLECT;
            CALLGRIND_DUMP_STATS_AT(label);
            ms.push_back(secondsSince(start) * 1e3);
            cpu.push_back((threadCpuSeconds() - cpuStart) * 1e3);
            if (std::getenv("SPEED_BENCH_EACH"))
                std::printf("  count %d: %.2f ms, processor %.2f ms\n", i, ms.back(), cpu.back());
        }
        std::sort(ms.begin(), ms.end());
        std::sort(cpu.begin(), cpu.end());
        // Exact: the count the slow way, stepping through the order.
        std::uint64_t walked = 0;
        for (s.area->goTop(); !s.area->eof(); s.area->skip())
            ++walked;
        const auto start = Clock::now();
        const auto again = title(orders);
        // A second count with no change in between.
        const double unchanged = secondsSince(start) * 1e3;
        std::printf("title count %s: \"%llu di %llu\" median %.2f ms after a change (max %.2f; processor time median "
                    "%.2f, max %.2f), %.3f ms unchanged, stepping counts %llu: %s (target <= 20 ms, exact)\n",
                    label, static_cast<unsigned long long>(counts.first), static_cast<unsigned long long>(counts.second),
                    ms[ms.size() / 2], ms.back(), cpu[cpu.size() / 2], cpu.back(), unchanged, static_cast<unsigned long long>(walked),
                    walked == again.first ? "exact" : "WRONG");
    };
    workspace::setDeletedHidden(true);
    measure("without a view");
    orders.setScope(Value(std::string("B")), Value(std::string("R")));
    measure("without a view, scoped B..R");
    orders.setScope(std::nullopt, std::nullopt);
    // Every prepared record has NUMERO from 1 to 99999, so the view takes in every original
    // record.
    const auto test = conditionOf(s.ws, "FIELD -> numero > 0");
    orders.createView(dir + "/\x7FVIEW1.NTX", "UPPER( FIELD -> cliente )", test, false);
    measure("with a view");
    orders.clear();
    fs::remove(dir + "/\x7FVIEW1.NTX");
}

// Times one exclusive name-index build alone; the order is cleared and its file removed, so the
// next run starts the same way.
double buildOurs(const std::string& dir)
{
    workspace::Workspace ws;
    auto& area = ws.open(dir + "/BIG.DBF", {.shared = false});
    cdx::OrderSet orders(ws, area);
    const auto start = Clock::now();
    orders.create(dir + "/BBUILD.NTX", "UPPER( FIELD -> cliente )");
    const double seconds = secondsSince(start);
    orders.clear();
    fs::remove(dir + "/BBUILD.NTX");
    return seconds;
}

// Drops any leftover ibuild first, so CREATE INDEX cannot fail on an existing name, and drops it
// again so the database is left as prepared.
double buildSqlite(const std::string& dir)
{
    sqlite3* db = openSqlite(dir + "/big.sqlite");
    sqliteExec(db, "DROP INDEX IF EXISTS ibuild");
    const auto start = Clock::now();
    sqliteExec(db, "CREATE INDEX ibuild ON t(upper(cliente))");
    const double seconds = secondsSince(start);
    sqliteExec(db, "DROP INDEX IF EXISTS ibuild");
    sqlite3_close(db);
    return seconds;
}

// Best of two rounds for each side; clear at the start of each round detaches the previous round's
// order before the same file is created again.
void stepBuild(const std::string& dir)
{
    sqlite3* db = openSqlite(dir + "/big.sqlite");
    workspace::Workspace ws;
    auto& area = ws.open(dir + "/BIG.DBF", {.shared = false});
    cdx::OrderSet orders(ws, area);
    double ours = 1e9, theirs = 1e9;
    for (int round = 0; round < 2; ++round) {
        orders.clear();
        auto start = Clock::now();
        orders.create(dir + "/BBUILD.NTX", "UPPER( FIELD -> cliente )");
        ours = std::min(ours, secondsSince(start));
        sqliteExec(db, "DROP INDEX IF EXISTS ibuild");
        start = Clock::now();
        sqliteExec(db, "CREATE INDEX ibuild ON t(upper(cliente))");
        theirs = std::min(theirs, secondsSince(start));
    }
    sqliteExec(db, "DROP INDEX IF EXISTS ibuild");
    sqlite3_close(db);
    orders.clear();
    fs::remove(dir + "/BBUILD.NTX");
    std::printf("index build, 1,000,000 35-byte keys: %.3f s, SQLite CREATE INDEX %.3f s, ratio %.2f (target <= 1.0)\n",
                ours, theirs, ours / theirs);
}

// The start-up rebuild as maintenance runs it: each table opened exclusively, packed, given its
// index files anew; SQLite builds the same 24 indexes from its copy of the tables.
// One maintenance run over the archive; returns the seconds, sets records and threads.
double rebuildOurs(const std::string& dir, unsigned& threads, std::uint32_t& records)
{
    // Tables without indexes are skipped. Each table is packed before its files are submitted, and
    // the record counts after packing are summed into records. The threads argument goes to
    // IndexRebuild and is then overwritten with the count it reports.
    const std::string folder = dir + "/archive";
    const auto start = Clock::now();
    // As maintenance runs it: a table is closed once its files are written, while the next one
    // is being read.
    cdx::IndexRebuild rebuild(threads);
    workspace::Workspace ws;
    records = 0;
    // previousArea stays 0 until the first table has been submitted, so nothing is waited for or
    // closed on the first pass.
    int previousArea = 0;
    std::size_t previous = 0;
    for (const data::TableSpec& spec : data::kTables) {
        if (spec.indexes.empty())
            continue;
        auto& area = ws.open(folder + "/" + std::string(spec.name) + ".DBF", {.shared = false});
        area.pack();
        records += area.table().recordCount();
        std::vector<cdx::IndexRebuild::File> files;
        for (const data::IndexSpec& index : spec.indexes)
            files.push_back({folder + "/" + std::string(index.name) + ".NTX", std::string(index.key),
                             std::string(index.condition)});
        const std::size_t ticket = rebuild.table(ws, area, files);
        if (previousArea) {
            rebuild.wait(previous);
            ws.close(previousArea);
        }
        previousArea = area.number();
        previous = ticket;
    }
    // The last table is waited for before every area is closed, and finish runs only after that.
    rebuild.wait(previous);
    ws.closeAll();
    rebuild.finish();
    threads = rebuild.threads();
    return secondsSince(start);
}

// Drops the indexes untimed. All CREATE INDEX statements then run in one timed transaction, each
// named "i" plus the index name and keyed by sqlKey's translation of our key.
double rebuildSqlite(const std::string& dir)
{
    sqlite3* db = openSqlite(dir + "/archive.sqlite");
    for (const data::IndexSpec& index : data::kIndexes)
        sqliteExec(db, "DROP INDEX IF EXISTS i" + std::string(index.name));
    const auto start = Clock::now();
    sqliteExec(db, "BEGIN");
    for (const data::IndexSpec& index : data::kIndexes)
        sqliteExec(db, "CREATE INDEX i" + std::string(index.name) + " ON " + std::string(index.table) + "(" +
                           sqlKey(index.key) + ")");
    sqliteExec(db, "COMMIT");
    const double seconds = secondsSince(start);
    sqlite3_close(db);
    return seconds;
}

void stepRebuild(const std::string& dir, unsigned threads)
{
    double ours = 1e9, theirs = 1e9;
    std::uint32_t records = 0;
    for (int round = 0; round < 2; ++round) {
        // Each round packs and rebuilds again; records keeps the count from the last run.
        ours = std::min(ours, rebuildOurs(dir, threads, records));
        theirs = std::min(theirs, rebuildSqlite(dir));
    }
    std::printf("rebuild of 24 index files, %u-record archive (%u threads): %.3f s, SQLite %.3f s, ratio %.2f "
                "(target <= 1)\n",
                records, threads, ours, theirs, ours / theirs);
}

// All keys are made before timing, so the loop times only seeks and reads. Each found record has
// every field read, with IMPORTO (field 5) summed, so the SQLite side reads all six columns.
void stepSeek(const std::string& dir)
{
    constexpr int kSeeks = 1'000'000;
    Shared s(dir + "/BIG.DBF");
    cdx::OrderSet orders(s.ws, *s.area);
    orders.add(dir + "/BNAME.NTX");
    std::vector<std::string> keys;
    std::mt19937 rng(42);
    for (int i = 0; i < kSeeks; ++i)
        keys.push_back(upper(nameOf(rng() % kRecords)));
    double sum = 0;
    std::uint32_t found = 0;
    auto start = Clock::now();
    for (const std::string& key : keys) {
        if (orders.seek(Value(key))) {
            ++found;
            for (int f = 0; f < s.area->fieldCount(); ++f)
                if (f == 5)
                    sum += s.area->fieldValue(f).number();
                else
                    (void)s.area->fieldValue(f);
        }
    }
    const double ours = secondsSince(start);

    sqlite3* db = openSqlite(dir + "/big.sqlite");
    std::uint32_t sqliteFound = 0;
    double sqliteSum = 0;
    start = Clock::now();
    {
        // ORDER BY rowid LIMIT 1 returns one row per key, and autocommit makes each lookup its own
        // read transaction.
        Statement lookup(db, "SELECT * FROM t WHERE upper(cliente) = ? ORDER BY rowid LIMIT 1");
        for (const std::string& key : keys) {  // autocommit: each lookup its own read transaction
            // SQLITE_STATIC is enough because key outlives the step and the reset.
            sqlite3_bind_text(lookup.s, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_STATIC);
            if (sqlite3_step(lookup.s) == SQLITE_ROW) {
                ++sqliteFound;
                for (int c = 0; c < 6; ++c)
                    if (c == 5)
                        sqliteSum += sqlite3_column_double(lookup.s, c);
                    else
                        (void)sqlite3_column_text(lookup.s, c);
            }
            sqlite3_reset(lookup.s);
        }
    }
    const double theirs = secondsSince(start);
    sqlite3_close(db);
    std::printf("1,000,000 random seeks, shared, record read: %.2f us each (%u found), SQLite lookups %.2f us each "
                "(%u found): seeks per second %.2f x SQLite (target >= 1)\n",
                ours, found, theirs, sqliteFound, theirs / ours);
    // Compares the sums in whole cents after truncation; 1234.567 becomes 123456.
    if (found != sqliteFound || static_cast<long long>(sum * 100) != static_cast<long long>(sqliteSum * 100))
        std::printf("  results differ: sums %.2f and %.2f\n", sum, sqliteSum);
}

}  // namespace

int main(int argc, char** argv)
{
    // Every step needs a folder; a missing argument or an unknown step returns 2 and any exception
    // returns 1.
    if (argc < 3) {
        std::fprintf(stderr, "usage: speed_bench prepare|view|count|build|rebuild [threads]|seek DIR\n");
        return 2;
    }
    const std::string step = argv[1];
    const std::string dir = argv[2];
    try {
        if (step == "prepare") {
            fs::create_directories(dir);
            prepareBig(dir);
            prepareArchive(dir, kArchiveRecords);
        } else if (step == "prepare-archive") {
            fs::remove_all(dir + "/archive");
            fs::remove(dir + "/archive.sqlite");
            // Clears the old archive and its SQLite copy, then prepares an archive of the given
            // size, or kArchiveRecords by default.
            prepareArchive(dir, argc > 3 ? static_cast<std::uint32_t>(std::stoul(argv[3])) : kArchiveRecords);
        } else if (step == "view") {
            stepView(dir);
        } else if (step == "count") {
            stepCount(dir);
        } else if (step == "build") {
            stepBuild(dir);
        } else if (step == "build-ours") {
            std::printf("index build, 1,000,000 35-byte keys: %.3f s\n", buildOurs(dir));
        } else if (step == "build-sqlite") {
            std::printf("SQLite CREATE INDEX on the same keys: %.3f s\n", buildSqlite(dir));
        } else if (step == "rebuild") {
            // A thread count of 0 is passed on to IndexRebuild when none is given.
            stepRebuild(dir, argc > 3 ? static_cast<unsigned>(std::stoul(argv[3])) : 0);
        } else if (step == "rebuild-ours") {
            unsigned threads = argc > 3 ? static_cast<unsigned>(std::stoul(argv[3])) : 0;
            std::uint32_t records = 0;
            const double seconds = rebuildOurs(dir, threads, records);
            std::printf("rebuild of 24 index files, %u-record archive (%u threads): %.3f s\n", records, threads, seconds);
        } else if (step == "rebuild-sqlite") {
            std::printf("SQLite building the same indexes: %.3f s\n", rebuildSqlite(dir));
        } else if (step == "seek") {
            stepSeek(dir);
        } else {
            std::fprintf(stderr, "unknown step %s\n", step.c_str());
            return 2;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "failed: %s\n", e.what());
        return 1;
    }
    return 0;
}
