// SPDX-License-Identifier: MIT
// ZIP and UNZIP on libzip; a restore is extracted aside, checked, then switched in.
#include "utils/backup/zip_archive.h"

#include "core/ansi.h"
#include "core/error.h"
#include "data/access/drive_checks.h"
#include "data/archive/folder_lock.h"
#include "data/archive/pending_switch.h"
#include "data/archive/schema_upgrade.h"
#include "data/archive/table_hold.h"
#include "data/fs/file_switch.h"
#include "data/fs/file_system.h"
#include "data/schema/schema.h"
#include "dbf/io/file.h"
#include "dbf/table/dbf_table.h"
#include "kit/messages/popmsg.h"
#include "kit/text/text_codec.h"

#include <QCoreApplication>
#include <QFile>

#include <zip.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sys/stat.h>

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

bool addFile(zip_t* archive, const std::string& file)
{
    zip_source_t* source = zip_source_file(archive, file.c_str(), 0, -1);
    if (!source)
        return false;
    const zip_int64_t index = zip_file_add(archive, file.c_str(), source, ZIP_FL_ENC_GUESS);
    if (index < 0) {
        zip_source_free(source);
        return false;
    }
    struct stat st {};
    const zip_uint32_t mode = ::stat(file.c_str(), &st) == 0 ? st.st_mode : (S_IFREG | 0644);
    const auto entry = static_cast<zip_uint64_t>(index);
    return zip_set_file_compression(archive, entry, ZIP_CM_DEFLATE, 9) == 0 &&
           zip_file_set_external_attributes(archive, entry, 0, ZIP_OPSYS_UNIX, mode << 16) == 0;
}

// One entry of an archive to restore: its index and the name it gets in the data folder.
struct Entry {
    zip_uint64_t index;
    std::string name;
};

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
// land outside the data folder or over the restore's own folders.
std::optional<std::string> plainName(const char* raw)
{
    const std::string name = raw ? raw : "";
    if (name.empty() || name == "." || name == "..")
        return std::nullopt;
    for (const char c : name)
        if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 32)
            return std::nullopt;
    std::string upper = name;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (upper == data::kRestoreFolder || upper == data::kUpgradeBackupFolder)
        return std::nullopt;
    return upper;
}

// Every entry, or nullopt when one of them is not a plain file or two share a name.
std::optional<std::vector<Entry>> entriesOf(zip_t* archive)
{
    std::vector<Entry> entries;
    std::set<std::string> names;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        const std::optional<std::string> name = plainName(zip_get_name(archive, index, ZIP_FL_ENC_RAW));
        if (!name || isLink(archive, index) || !names.insert(*name).second)
            return std::nullopt;
        entries.push_back({index, *name});
    }
    return entries;
}

bool extract(zip_t* archive, const Entry& entry, const std::string& folder)
{
    zip_file_t* in = zip_fopen_index(archive, entry.index, 0);
    if (!in)
        return false;
    std::ofstream out(stdfs::path(folder) / entry.name, std::ios::binary | std::ios::trunc);
    char buffer[1 << 16];
    zip_int64_t n = 0;
    while ((n = zip_fread(in, buffer, sizeof buffer)) > 0 && out.write(buffer, n))
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const bool complete = zip_fclose(in) == 0 && n == 0 && out.flush();
    return complete;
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

// The switch that puts the extracted files in place; the index files of every replaced table go,
// so that no workstation reads a restored table through the old table's index.
data::fs::FileSwitch replacement(const std::vector<Entry>& entries, const std::string& folder)
{
    data::fs::FileSwitch steps(folder, "RIPRISTINO");
    for (const Entry& entry : entries)
        steps.move((stdfs::path(folder) / entry.name).string(), entry.name);
    for (const Entry& entry : entries)
        if (const data::TableSpec* table = isTableFile(entry.name) ? data::findTable(stdfs::path(entry.name).stem().string()) : nullptr)
            for (const data::IndexSpec& index : table->indexes)
                steps.remove(data::indexFileName(index.name));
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
        // A switch that failed half-way is finished by the next start: the checked files are whole.
    }
    if (!data::fs::switchPending(folder))
        stdfs::remove_all(folder, ec);
    return ready || extractionFailed();
}

} // namespace

bool ZIP(const std::string& archive, const std::vector<std::string>& files)
{
    if (!data::ISREADY(data::currentDrive()))
        return false;
    for (const std::string& file : files)
        if (missing(file))
            return false;
    int error = 0;
    zip_t* zip = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    bool written = zip != nullptr;
    if (written) {
        zip_register_progress_callback_with_state(zip, 0.01, keepAlive, nullptr, nullptr);
        for (const std::string& file : files)
            written = written && addFile(zip, file);
        // libzip writes a temporary file beside the archive and renames it over the old one.
        if (written)
            written = zip_close(zip) == 0;
        else
            zip_discard(zip);
    }
    if (!written)
        message(bora::ansi("Si è verificato un errore durante la compressione de") + (files.size() == 1 ? "l" : "i") +
                " file.");
    return written;
}

bool UNZIP(const std::string& archive)
{
    if (!data::ISREADY(data::currentDrive()) || missing(archive))
        return false;
    int error = 0;
    zip_t* zip = zip_open(archive.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!zip)
        return extractionFailed();
    const std::optional<std::vector<Entry>> entries = entriesOf(zip);
    const bool restored = entries ? restore(zip, *entries) : extractionFailed();
    zip_discard(zip);
    return restored;
}

} // namespace bora::utils
