// SPDX-License-Identifier: MIT
// Reads the keys of BORA.INI with their defaults.
#include "data/fs/bora_ini.h"

#include "data/fs/private_profile.h"

namespace bora::data::fs {

int firstNumberOfYear(std::string_view key, const std::string& iniFile)
{
    return PrivateProfile::load(iniFile).intValue(kIniSection, key, 1);
}

} // namespace bora::data::fs
