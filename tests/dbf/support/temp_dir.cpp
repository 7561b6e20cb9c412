// SPDX-License-Identifier: MIT
// TempDir: mkdtemp under the system temporary folder.
#include "dbf/support/temp_dir.h"

#include <stdexcept>
#include <stdlib.h>

namespace bora::dbf::testing {

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "bora-dbf-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
}

TempDir::~TempDir()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

} // namespace bora::dbf::testing
