// SPDX-License-Identifier: MIT
// File and folder operations of the program: copy, move, attributes, free space, times.
#pragma once

#include <cstdint>
#include <string>

namespace bora::data::fs {

// File attributes in the numbering the program uses throughout.
namespace attr {
inline constexpr int kReadOnly = 1;
inline constexpr int kHidden = 2;
inline constexpr int kSystem = 4;
inline constexpr int kDirectory = 16;
inline constexpr int kArchive = 32;
inline constexpr int kNormal = 128;
} // namespace attr

// Names are plain file or folder names; relative names resolve against the current folder.
// Every operation reports failure by its result and never throws.

// Copies source over destination (an existing destination is replaced) with the source's
// permissions, hidden and system attributes and last-write time. A destination that is the source
// itself (the same name, or another name of the same file) is refused and left as it is. Pending user-interface events are processed between blocks so
// that a long copy leaves the program responsive.
[[nodiscard]] bool COPYFILE(const std::string& source, const std::string& destination);
// Renames or moves; fails when newName exists.
[[nodiscard]] bool MOVEFILE(const std::string& oldName, const std::string& newName);
[[nodiscard]] bool CREATEDIR(const std::string& folder);
// The folder must be empty.
[[nodiscard]] bool REMOVEDIR(const std::string& folder);
[[nodiscard]] bool DELETEFILE(const std::string& file);
// Free bytes of the whole volume that holds path (not only those left to this user); -1 when the
// volume cannot be queried.
[[nodiscard]] std::int64_t DISKFREESPACE(const std::string& path);
// The absolute, normalised path.
[[nodiscard]] std::string FULLNAME(const std::string& file);

// Read-only is the absence of every write permission; hidden and system are kept in the extended
// attribute "user.bora.attributes" (a decimal number), since this file system has no such flags.
// Returns -1 when the file does not exist.
[[nodiscard]] int GETFILEATTRIBUTES(const std::string& file);
// Applies read-only, hidden and system from attributes; the directory, archive and normal bits
// are ignored. False when the file is missing or the attributes cannot be stored.
[[nodiscard]] bool SETFILEATTRIBUTES(const std::string& file, int attributes);
void SETHIDDEN(const std::string& file);
void CLEARHIDDEN(const std::string& file);
void CLEARREADONLY(const std::string& file);

// Gives destination the last-write time of source (files or folders alike).
[[nodiscard]] bool SETFILEDATETIME(const std::string& source, const std::string& destination);

// Flushes a file, or a folder's entries, to disk; false when it cannot be opened or flushed.
[[nodiscard]] bool syncToDisk(const std::string& path);

// True when name is an existing regular file.
[[nodiscard]] bool fileExists(const std::string& name);

} // namespace bora::data::fs
