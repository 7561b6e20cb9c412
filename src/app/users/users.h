// SPDX-License-Identifier: MIT
// The user table: its index kept in order after a restore of the archives.
#pragma once

namespace bora::app {

// Index rebuild of the user table: in a free work area (the current one reselected afterwards)
// "USERS" is opened exclusively (waiting behind "Spegnere tutti i terminali..." while another
// workstation has it open) and "USERS.NTX" is built with the tag USERS, key "FIELD -> userid"
// and condition "!DELETED()". When a step fails, after the handler's message, "USERS.NTX" is
// deleted and the program ends.
void CREAINDICE();

// The index-only configuration of the users, as a restore calls it: CREAINDICE when "USERS.DBF"
// exists in the data folder, nothing otherwise (no user table is ever created).
void USRCONFIG();

} // namespace bora::app
