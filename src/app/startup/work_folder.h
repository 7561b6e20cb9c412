// SPDX-License-Identifier: MIT
// A folder of one run in the system's temporary folder, removed when done or at a later start.
#pragma once

#include <string>

namespace bora::app::startup {

// Creates "<DEL><label>_XXXXXX" (a unique name) in temporaryFolder() and holds a lock on it for
// as long as it lives, so that the clean-up of another run starting meanwhile leaves it alone.
// The folder and everything in it go on destruction; a run stopped before that leaves them to the
// clean-up of the next start.
class WorkFolder {
public:
    explicit WorkFolder(const std::string& label);
    ~WorkFolder();
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    // False when the folder could not be made (nothing else works then).
    [[nodiscard]] bool ready() const { return m_fd >= 0; }
    const std::string& path() const { return m_path; }

    // Notes that file (a name beginning with DEL, outside this folder) is being written for the
    // run: the clean-up that removes the folder of a stopped run removes that file too.
    [[nodiscard]] bool noteFileInProgress(const std::string& file);

private:
    std::string m_path;
    int m_fd = -1;
};

// The note of noteFileInProgress inside a work folder.
inline constexpr const char* kFileInProgressNote = "IN_CORSO.TXT";

} // namespace bora::app::startup
