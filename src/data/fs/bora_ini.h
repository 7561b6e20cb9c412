// SPDX-License-Identifier: MIT
// The program's configuration file BORA.INI in the data folder, which the program only reads.
#pragma once

#include <string>
#include <string_view>

namespace bora::data::fs {

inline constexpr std::string_view kIniFile = "BORA.INI";
inline constexpr std::string_view kIniSection = "Parametri";

// Keys of the section: the number the first document of a year receives in each series.
inline constexpr std::string_view kFattCli1 = "FattCli1";
inline constexpr std::string_view kDDTCli1 = "DDTCli1";
inline constexpr std::string_view kNoteCli1 = "NoteCli1";
inline constexpr std::string_view kOrdiCli1 = "OrdiCli1";
inline constexpr std::string_view kOrdiFor1 = "OrdiFor1";

// The value of key in the section "Parametri" of iniFile (BORA.INI of the current folder by
// default); 1 when the file, the section or the key is missing.
[[nodiscard]] int firstNumberOfYear(std::string_view key, const std::string& iniFile = std::string(kIniFile));

} // namespace bora::data::fs
