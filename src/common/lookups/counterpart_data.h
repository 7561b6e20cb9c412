// SPDX-License-Identifier: MIT
// Lists read from the master tables: the agents' names and a counterpart's name-and-address data.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace bora::common {

// The names of all agents in name order, without trailing blanks. Opens AGENTI with its index
// in a free work area for the moment.
std::vector<std::string> AAGENTI();

// The 11 name-and-address values that a document copies from its customer or supplier, in this
// order: RAGSOC1, RAGSOC2, RAGSOC3, TITOLO, INDIRIZZO, CITTA, CAP, PROVINCIA, PARTIVA, CODFISC,
// REFERENTE, as stored. The table (CLIENTI or FORNITORI) is opened with its index in a free work
// area and searched by upper-cased name; an empty or unknown name gives 11 empty texts.
inline constexpr int kCounterpartValues = 11;
std::vector<std::string> ADATICLI(std::string_view customer);
std::vector<std::string> ADATIFOR(std::string_view supplier);

} // namespace bora::common
