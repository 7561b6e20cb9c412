// SPDX-License-Identifier: MIT
// WILDEXP over the current folder's entries.
#include "utils/backup/wildexp.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

namespace bora::utils {

std::vector<std::string> WILDEXP(std::initializer_list<const char*> patterns)
{
    std::vector<std::string> names;
    for (const char* pattern : patterns) {
        // The folder is reopened for each pattern, so a file matching two patterns is listed
        // twice; a folder that cannot be opened skips that pattern.
        DIR* folder = ::opendir(".");
        if (!folder)
            continue;
        while (const dirent* entry = ::readdir(folder)) {
            struct stat st {};
            // stat follows links, so a link to a regular file is listed, while an entry stat
            // cannot read is skipped.
            if (::fnmatch(pattern, entry->d_name, FNM_CASEFOLD) == 0 && ::stat(entry->d_name, &st) == 0 &&
                S_ISREG(st.st_mode))
                names.emplace_back(entry->d_name);
        }
        ::closedir(folder);
    }
    return names;
}

} // namespace bora::utils
