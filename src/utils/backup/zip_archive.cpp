// SPDX-License-Identifier: MIT
// ZIP and UNZIP on libzip; a restore is extracted aside, checked, then switched in.
#include "utils/backup/zip_archive.h"

#include "app/startup/cleanup.h"
#include "app/startup/work_folder.h"
#include "core/ansi.h"
#include "core/error.h"
#include "data/access/drive_checks.h"
#include "data/archive/folder_lock.h"
#include "data/archive/pending_switch.h"
#include "data/archive/schema_upgrade.h"
#include "data/archive/table_hold.h"
#include "data/archive/table_snapshot.h"
#include "data/fs/file_switch.h"
#include "data/fs/file_system.h"
#include "data/schema/schema.h"
#include "dbf/io/file.h"
#include "dbf/memo/fpt_format.h"
#include "dbf/table/dbf_header.h"
#include "dbf/table/dbf_table.h"
#include "kit/messages/popmsg.h"
#include "kit/text/text_codec.h"

#include <QCoreApplication>
#include <QFile>

#include <zip.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace bora::utils {
namespace {

namespace stdfs = std::filesystem;

void message(const std::string& text)
{
    kit::POPMSG({.text = text, .mode = 1});
}

// A file name as the messages show it (the file system's bytes as the system's text).
std::string shown(const std::string& fileName)
{
    return kit::fromQt(QFile::decodeName(QByteArray::fromStdString(fileName)));
}

bool missing(const std::string& fileName)
{
    if (data::fs::fileExists(fileName))
        return false;
    message("Impossibile trovare il file " + shown(fileName) + ".");
    return true;
}

bool extractionFailed()
{
    message(bora::ansi("Si è verificato un errore durante la decompressione dei file."));
    return false;
}

// Keeps the wait box painted and the program alive while libzip compresses.
void keepAlive(zip_t*, double, void*)
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Adds file under name, with the permissions of original (the data folder's file it copies).
bool addFile(zip_t* archive, const std::string& file, const std::string& name, const std::string& original)
{
    zip_source_t* source = zip_source_file(archive, file.c_str(), 0, -1);
    if (!source)
        return false;
    const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_GUESS);
    if (index < 0) {
        zip_source_free(source);
        return false;
    }
    struct stat st {};
    const zip_uint32_t mode = ::stat(original.c_str(), &st) == 0 ? st.st_mode : (S_IFREG | 0644);
    const auto entry = static_cast<zip_uint64_t>(index);
    return zip_set_file_compression(archive, entry, ZIP_CM_DEFLATE, 9) == 0 &&
           zip_file_set_external_attributes(archive, entry, 0, ZIP_OPSYS_UNIX, mode << 16) == 0;
}

// One entry of an archive to restore: its index, the name it gets in the data folder and the size
// it declares.
struct Entry {
    zip_uint64_t index;
    std::string name;
    zip_uint64_t size;
};

std::string upperCase(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Whether a plain (upper-case) name can be a file of the data: a table or memo file, never one of
// the program's own (journals, locks, the upgrade's table, temporary names) that a restore must
// not put into the data folder.
bool isDataFileName(const std::string& name)
{
    const stdfs::path path(name);
    const std::string extension = path.extension().string();
    const std::string stem = path.stem().string();
    return (extension == data::kTableExtension || extension == data::kMemoExtension) && !stem.empty() &&
           stem.front() != app::startup::kTempPrefix && stem != data::kUpgradeTable;
}

bool isLink(zip_t* archive, zip_uint64_t index)
{
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0)
        return true;
    const mode_t mode = attributes >> 16;
    return system == ZIP_OPSYS_UNIX && (S_ISLNK(mode) || S_ISDIR(mode));
}

// A plain file name, upper-cased as the data folder's files are; nullopt for anything that could
// land outside the data folder.
std::optional<std::string> plainName(const char* raw)
{
    const std::string name = raw ? raw : "";
    if (name.empty() || name == "." || name == "..")
        return std::nullopt;
    for (const char c : name)
        if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 32)
            return std::nullopt;
    return upperCase(name);
}

// Every entry, or nullopt when one of them is not a plain file, two share a name, or one is not a
// file of the data (told by name).
std::optional<std::vector<Entry>> entriesOf(zip_t* archive, bool& told)
{
    std::vector<Entry> entries;
    std::set<std::string> names;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        const std::optional<std::string> name = plainName(zip_get_name(archive, index, ZIP_FL_ENC_RAW));
        zip_stat_t st;
        zip_stat_init(&st);
        if (!name || isLink(archive, index) || !names.insert(*name).second || zip_stat_index(archive, index, 0, &st) != 0 ||
            !(st.valid & ZIP_STAT_SIZE))
            return std::nullopt;
        if (!isDataFileName(*name)) {
            message(bora::ansi("Il file ") + shown(*name) + bora::ansi(" dell'archivio non è un file di dati."));
            told = true;
            return std::nullopt;
        }
        entries.push_back({index, *name, st.size});
    }
    return entries;
}

// Writes the entry into folder; never more than it declares (an entry that inflates beyond its
// size is damaged, or made to fill the disk).
bool extract(zip_t* archive, const Entry& entry, const std::string& folder)
{
    zip_file_t* in = zip_fopen_index(archive, entry.index, 0);
    if (!in)
        return false;
    std::ofstream out(stdfs::path(folder) / entry.name, std::ios::binary | std::ios::trunc);
    char buffer[1 << 16];
    zip_uint64_t written = 0;
    zip_int64_t n = 0;
    while (out) {
        const zip_uint64_t room = entry.size - written;
        // One byte more than the room left tells an entry longer than declared.
        n = zip_fread(in, buffer, static_cast<zip_uint64_t>(std::min<zip_uint64_t>(sizeof buffer, room + 1)));
        if (n <= 0 || static_cast<zip_uint64_t>(n) > room)
            break;
        out.write(buffer, n);
        written += static_cast<zip_uint64_t>(n);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    const bool complete = n == 0 && written == entry.size && out.flush();
    return zip_fclose(in) == 0 && complete;
}

bool isTableFile(const std::string& name)
{
    return stdfs::path(name).extension() == data::kTableExtension;
}

// Whether every table extracted into folder opens with its memo file and counts its records.
bool tablesOpen(const std::vector<Entry>& entries, const std::string& folder)
{
    for (const Entry& entry : entries) {
        if (!isTableFile(entry.name))
            continue;
        try {
            auto table = dbf::table::DbfTable::open(dbf::io::posixOpener(), (stdfs::path(folder) / entry.name).string(),
                                                    {.shared = false, .readOnly = true});
            (void)table->recordCount();
        } catch (const Error&) {
            return false;
        }
    }
    return true;
}

// The data folder's tables that a restore must hold: those of the schema and those it replaces.
void holdTables(data::ExclusiveTables& held, const std::vector<Entry>& entries)
{
    std::set<std::string> files;
    for (const data::TableSpec& table : data::kTables)
        files.insert(data::tableFileName(table.name));
    files.insert(data::tableFileName(data::kUsersTable.name));
    for (const Entry& entry : entries)
        if (isTableFile(entry.name))
            files.insert(entry.name);
    for (const std::string& file : files)
        if (data::fs::fileExists(file))
            held.hold(file);
}

std::string keptName(const std::string& folder, const std::string& file)
{
    return (stdfs::path(folder) / (file + ".PRECEDENTE")).string();
}

// Keeps file aside in folder, so that the switch can be undone.
void keep(data::fs::FileSwitch& steps, const std::string& folder, const std::string& file)
{
    steps.keep(file, keptName(folder, file), "Impossibile copiare il file " + file + " in " + keptName(folder, file) + ".");
}

// The switch that puts the extracted files in place; the index files of every replaced table go,
// so that no workstation reads a restored table through the old table's index. Every file it
// replaces or removes is kept aside first, so that it can be undone.
data::fs::FileSwitch replacement(const std::vector<Entry>& entries, const std::string& folder)
{
    data::fs::FileSwitch steps(folder, "RIPRISTINO");
    for (const Entry& entry : entries) {
        const std::string extracted = (stdfs::path(folder) / entry.name).string();
        keep(steps, folder, entry.name);
        steps.move(extracted, entry.name, "Impossibile rinominare il file " + extracted + " in " + entry.name + ".");
    }
    for (const Entry& entry : entries)
        if (const data::TableSpec* table = isTableFile(entry.name) ? data::findTable(stdfs::path(entry.name).stem().string()) : nullptr)
            for (const data::IndexSpec& index : table->indexes) {
                const std::string file = data::indexFileName(index.name);
                keep(steps, folder, file);
                steps.remove(file, "Impossibile cancellare il file " + file + ".");
            }
    return steps;
}

bool restore(zip_t* archive, const std::vector<Entry>& entries)
{
    data::FolderLock lock;
    if (!data::resumePendingSwitches())
        return false;
    data::ExclusiveTables held;
    holdTables(held, entries);
    const std::string folder(data::kRestoreFolder);
    std::error_code ec;
    stdfs::create_directory(folder, ec);
    bool ready = !ec;
    for (std::size_t i = 0; ready && i < entries.size(); ++i)
        ready = extract(archive, entries[i], folder);
    ready = ready && tablesOpen(entries, folder);
    if (ready) {
        data::fs::FileSwitch steps = replacement(entries, folder);
        ready = steps.run();
        if (!ready) {
            // The data folder goes back to what it was; an undo that stops is finished at the
            // next start.
            if (!steps.failedMessage().empty())
                message(steps.failedMessage());
            (void)steps.undo();
        }
    }
    if (!data::fs::switchPending(folder))
        stdfs::remove_all(folder, ec);
    return ready || extractionFailed();
}

// The first bytes of an entry (fewer when it is shorter or cannot be read).
std::string entryStart(zip_t* archive, const Entry& entry, std::size_t size)
{
    std::string bytes(size, '\0');
    zip_file_t* in = zip_fopen_index(archive, entry.index, 0);
    if (!in)
        return {};
    const zip_int64_t n = zip_fread(in, bytes.data(), size);
    zip_fclose(in);
    bytes.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return bytes;
}

std::uint64_t littleEndian(const std::string& bytes, std::size_t offset, std::size_t size)
{
    std::uint64_t value = 0;
    for (std::size_t i = size; i-- > 0;)
        value = value << 8 | static_cast<unsigned char>(bytes[offset + i]);
    return value;
}

std::uint64_t bigEndian(const std::string& bytes, std::size_t offset, std::size_t size)
{
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < size; ++i)
        value = value << 8 | static_cast<unsigned char>(bytes[offset + i]);
    return value;
}

// Whether the size an entry declares fits what its own header says it holds: a table its counted
// records (one more that a stopped writer left uncounted and the end mark allowed), a memo file
// its used blocks (in either memo layout, one memo of the longest kind beyond them allowed). An
// archive made to fill the disk with what no table holds is refused before anything is written.
bool sizeFitsHeader(zip_t* archive, const Entry& entry)
{
    const std::string start = entryStart(archive, entry, 512);
    if (isTableFile(entry.name)) {
        if (start.size() < 12)
            return entry.size == start.size();
        const std::uint64_t recordLength = littleEndian(start, 10, 2);
        return entry.size <= littleEndian(start, 8, 2) + littleEndian(start, 4, 4) * recordLength + recordLength + 1;
    }
    if (start.size() < 8)
        return entry.size == start.size();
    const std::uint64_t fpt = bigEndian(start, 0, 4) * bigEndian(start, 6, 2);
    const std::uint64_t dbt = littleEndian(start, 0, 4) * 512;
    return entry.size <= std::max(fpt, dbt) + dbf::memo::kMaxMemoLength + 2 * 65536;
}

// The room the entries need in the data folder, checked before anything is written
// ("Spazio su disco insufficiente." when it is not there).
bool roomFor(const std::vector<Entry>& entries)
{
    std::int64_t needed = 8192;
    for (const Entry& entry : entries)
        needed += static_cast<std::int64_t>(std::min<zip_uint64_t>(entry.size, std::uint64_t{1} << 52));
    return !data::ISFULL(data::currentDrive(), needed);
}

// --- Saving -----------------------------------------------------------------------------------

bool hasExtension(const std::string& file, std::string_view extension)
{
    return upperCase(stdfs::path(file).extension().string()) == extension;
}

// The memo file listed with table, or "" when none is.
std::string listedMemo(const std::string& table, const std::vector<std::string>& files)
{
    const std::string memo = upperCase(stdfs::path(table).replace_extension(data::kMemoExtension).string());
    for (const std::string& file : files)
        if (upperCase(file) == memo)
            return file;
    return {};
}

// Copies the listed files into folder, each table with its memo file as it stands between two
// writes of the other workstations.
void copySnapshot(const std::vector<std::string>& files, const std::string& folder)
{
    std::set<std::string> copiedMemos;
    for (const std::string& file : files)
        if (hasExtension(file, data::kTableExtension)) {
            const std::string memo = listedMemo(file, files);
            data::copyTableSnapshot(file, memo, folder);
            copiedMemos.insert(memo);
        }
    for (const std::string& file : files)
        if (!hasExtension(file, data::kTableExtension) && !copiedMemos.count(file) &&
            !data::fs::COPYFILE(file, (stdfs::path(folder) / stdfs::path(file).filename()).string()))
            bora::throwOsError(gencode::kWrite, errno, file, "copy");
}

bool compress(const std::string& archive, const std::vector<std::string>& files, const std::string& folder)
{
    int error = 0;
    zip_t* zip = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip)
        return false;
    zip_register_progress_callback_with_state(zip, 0.01, keepAlive, nullptr, nullptr);
    bool written = true;
    for (const std::string& file : files)
        written = written && addFile(zip, (stdfs::path(folder) / stdfs::path(file).filename()).string(),
                                     stdfs::path(file).filename().string(), file);
    if (written)
        return zip_close(zip) == 0;
    zip_discard(zip);
    return false;
}

// Reads an entry to its end (libzip checks its CRC there); its length, or -1 when it cannot be
// read whole. With header, the first bytes of a table's header are kept there.
zip_int64_t readWhole(zip_t* zip, zip_uint64_t index, std::string* header)
{
    zip_file_t* in = zip_fopen_index(zip, index, 0);
    if (!in)
        return -1;
    char buffer[1 << 16];
    zip_int64_t total = 0;
    zip_int64_t n = 0;
    while ((n = zip_fread(in, buffer, sizeof buffer)) > 0) {
        if (header && header->size() < 65536)
            header->append(buffer, static_cast<std::size_t>(std::min<zip_int64_t>(n, 65536)));
        total += n;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    return zip_fclose(in) == 0 && n == 0 ? total : -1;
}

// Whether a table entry's header opens and counts as many records as the entry holds.
bool tableAgrees(const std::string& header, zip_int64_t length, const std::string& name)
{
    try {
        if (header.size() < 32)
            return false;
        const std::uint16_t headerLength = dbf::table::headerLengthOf(std::string_view(header).substr(0, 32), name);
        if (header.size() < headerLength)
            return false;
        const dbf::table::DbfHeader parsed = dbf::table::DbfHeader::parse(header.substr(0, headerLength), name);
        const auto counted = static_cast<zip_int64_t>(std::uint64_t{parsed.headerLength} +
                                                      std::uint64_t{parsed.recordCount} * parsed.recordLength);
        return length == counted || length == counted + 1;
    } catch (const Error&) {
        return false;
    }
}

// Reads the written archive back: every file is there whole under its name, and every table in
// it opens and counts the records it holds.
bool archiveIsGood(const std::string& archive, const std::vector<std::string>& files, const std::string& folder)
{
    int error = 0;
    zip_t* zip = zip_open(archive.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!zip)
        return false;
    bool good = zip_get_num_entries(zip, 0) == static_cast<zip_int64_t>(files.size());
    for (std::size_t i = 0; good && i < files.size(); ++i) {
        const std::string name = stdfs::path(files[i]).filename().string();
        const char* stored = zip_get_name(zip, i, ZIP_FL_ENC_RAW);
        std::error_code ec;
        const auto copied = stdfs::file_size(stdfs::path(folder) / name, ec);
        const bool table = hasExtension(name, data::kTableExtension);
        std::string header;
        const zip_int64_t length = readWhole(zip, i, table ? &header : nullptr);
        good = stored && name == stored && !ec && length >= 0 && static_cast<std::uintmax_t>(length) == copied &&
               (!table || tableAgrees(header, length, name));
    }
    zip_discard(zip);
    return good;
}

// Puts the finished archive at its place in one rename; across file systems it is copied beside
// the place under a temporary name first (noted, so that a later start removes a stopped copy).
bool putInPlace(const std::string& made, const std::string& archive, app::startup::WorkFolder& work)
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(made.c_str(), 0666 & ~mask);
    if (std::rename(made.c_str(), archive.c_str()) == 0)
        return data::fs::syncToDisk(stdfs::path(archive).parent_path().empty() ? std::string(".")
                                                                                 : stdfs::path(archive).parent_path().string());
    if (errno != EXDEV)
        return false;
    const stdfs::path place = stdfs::path(archive).parent_path();
    const std::string part = (place / (std::string(1, app::startup::kTempPrefix) + stdfs::path(work.path()).filename().string().substr(1)))
                                 .string();
    if (!work.noteFileInProgress(part))
        return false;
    if (data::fs::COPYFILE(made, part) && data::fs::syncToDisk(part) && std::rename(part.c_str(), archive.c_str()) == 0)
        return data::fs::syncToDisk(place.empty() ? std::string(".") : place.string());
    (void)data::fs::DELETEFILE(part);
    return false;
}

bool saveInto(const std::string& archive, const std::vector<std::string>& files)
{
    app::startup::WorkFolder work("SALVATAGGIO");
    if (!work.ready())
        return false;
    try {
        copySnapshot(files, work.path());
    } catch (const Error&) {
        return false;
    }
    // libzip writes beside the archive it makes: inside the work folder, whose leftovers a later
    // start removes.
    const std::string made = (stdfs::path(work.path()) / "ARCHIVIO.ZIP").string();
    return compress(made, files, work.path()) && archiveIsGood(made, files, work.path()) &&
           putInPlace(made, archive, work);
}

} // namespace

bool ZIP(const std::string& archive, const std::vector<std::string>& files)
{
    if (!data::ISREADY(data::currentDrive()))
        return false;
    for (const std::string& file : files)
        if (missing(file))
            return false;
    if (saveInto(archive, files))
        return true;
    message(bora::ansi("Si è verificato un errore durante la compressione de") + (files.size() == 1 ? "l" : "i") + " file.");
    return false;
}

bool UNZIP(const std::string& archive)
{
    if (!data::ISREADY(data::currentDrive()) || missing(archive))
        return false;
    int error = 0;
    zip_t* zip = zip_open(archive.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!zip)
        return extractionFailed();
    bool told = false;
    const std::optional<std::vector<Entry>> entries = entriesOf(zip, told);
    bool restored = false;
    if (!entries)
        restored = !told && extractionFailed();
    else if (roomFor(*entries)) {
        bool fit = true;
        for (std::size_t i = 0; fit && i < entries->size(); ++i)
            fit = sizeFitsHeader(zip, (*entries)[i]);
        restored = fit ? restore(zip, *entries) : extractionFailed();
    }
    zip_discard(zip);
    return restored;
}

} // namespace bora::utils
