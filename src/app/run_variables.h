// SPDX-License-Identifier: MIT
// The run variables of a program run: the current user, password, access level and temporary folder.
#pragma once

#include <string>

namespace bora::app {

inline std::string ACS_USER = "USER"; // name of the current user
inline std::string ACS_TEMP;          // temporary folder of the run (empty: the data folder)
inline std::string ACS_PASSWD;        // the user's password
inline int ACS_LEVEL = 1;             // access level of the run; 1 is the highest

// Gives the run variables their start-up values.
inline void resetRunVariables()
{
    ACS_USER = "USER";
    ACS_TEMP.clear();
    ACS_PASSWD.clear();
    ACS_LEVEL = 1;
}

} // namespace bora::app
