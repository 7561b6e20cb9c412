// SPDX-License-Identifier: MIT
// Recursive folder copy and deletion over the file operations of this folder.
#include "data/fs/folder_tree.h"

#include "data/fs/file_system.h"
#include "data/user/user_interface.h"

#include <filesystem>

namespace bora::data::fs {
namespace {

namespace stdfs = std::filesystem;

// Shows text to the user and returns false, so each failing step can report and return in a single
// statement.
bool fail(const std::string& text)
{
    user().message(text);
    return false;
}

} // namespace

// The destination takes the source's time both before and after its entries are written;
// subfolders are copied with create left at true, so each is made before its own entries.
bool COPYDIR(const std::string& source, const std::string& destination, bool create)
{
    if (create && !CREATEDIR(destination))
        return fail("Impossibile creare la cartella " + destination + ".");
    if (!SETFILEDATETIME(source, destination))
        return fail("Impossibile impostare data e ora della cartella " + destination + ".");
    std::error_code ec;
    // The error_code overload does not throw: a source that cannot be listed gives no entries to
    // copy.
    for (const stdfs::directory_entry& entry : stdfs::directory_iterator(source, ec)) {
        const std::string name = entry.path().filename().string();
        // is_directory follows symbolic links, so a link to a folder is copied as a whole folder
        // tree.
        if (entry.is_directory(ec)) {
            // The recursive call has already shown its own message, so only false is passed up.
            if (!COPYDIR(source + "/" + name, destination + "/" + name))
                return false;
        } else if (!COPYFILE(source + "/" + name, destination + "/" + name)) {
            return fail("Impossibile copiare il file " + source + "/" + name + ".");
        }
    }
    // Creating the entries has moved the folder's time on: give it the source's time again.
    return SETFILEDATETIME(source, destination) ||
           fail("Impossibile impostare data e ora della cartella " + destination + ".");
}

// Stops at the first failure, and entries deleted before it stay deleted.
bool DELETEDIR(const std::string& folder, bool removeItself)
{
    std::error_code ec;
    for (const stdfs::directory_entry& entry : stdfs::directory_iterator(folder, ec)) {
        const std::string path = entry.path().string();
        // A link to a folder is not entered: it falls through and is deleted like a file.
        if (entry.is_directory(ec) && !entry.is_symlink(ec)) {
            // Uses the default removeItself, so each subfolder is removed once its contents are
            // gone.
            if (!DELETEDIR(path))
                return false;
            continue;
        }
        // Read-only and hidden are cleared first; only DELETEFILE's result decides whether this
        // entry succeeded.
        CLEARREADONLY(path);
        CLEARHIDDEN(path);
        if (!DELETEFILE(path))
            return fail("Impossibile cancellare il file " + path + ".");
        // Pending events are processed once per deleted file, at every depth of the recursion.
        user().processPending();
    }
    // With removeItself false only the contents go, and the emptied folder stays.
    if (removeItself) {
        CLEARREADONLY(folder);
        CLEARHIDDEN(folder);
        if (!REMOVEDIR(folder))
            return fail("Impossibile cancellare la cartella " + folder + ".");
    }
    return true;
}

} // namespace bora::data::fs
