// SPDX-License-Identifier: MIT
// Reads the keys of BORA.INI with their defaults.
#include "app/startup/bora_ini.h"

#include "data/fs/private_profile.h"

namespace bora::app::startup {

int firstNumberOfYear(std::string_view key, const std::string& iniFile)
{
    return data::fs::PrivateProfile::load(iniFile).intValue(kIniSection, key, 1);
}

} // namespace bora::app::startup
