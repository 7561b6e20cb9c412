// SPDX-License-Identifier: MIT
// Views of a work area: a temporary index holding only the records that satisfy a condition.
#pragma once

#include <functional>
#include <optional>
#include <source_location>
#include <string>
#include <vector>

namespace bora::data {

// True for the current record of the current work area when it belongs in the view.
using ViewCondition = std::function<bool()>;

// The condition the list windows use: conditionText ".AND. !DELETED()" compiled in the current
// work area, evaluated on its current record. Throws bora::Error when the text does not
// compile.
[[nodiscard]] ViewCondition viewCondition(const std::string& conditionText);

// Restricts the current work area to the records for which condition is true, through the view
// index viewIndexFile(area) in the data folder (the current folder), which replaces any earlier
// view of the area. Keys: keyExpression, else the controlling order's key, else RECNO(); with
// unique only the first record of each key value enters. quiet (default: whether a wait box is
// open) leaves out the wait box "Elaborazione in corso...". The index files stay open, the view
// becomes the controlling order with the scopes of the order controlling before, and the area
// goes to its first record. conditionText is what the condition tests; a null condition is
// compiled from it with viewCondition.
// Errors reach the error handler, which shows them; the operation is then interrupted
// (bora::Interruption) with the area's index files as they were.
void DBSETVIEW(const ViewCondition& condition, const std::string& conditionText,
               const std::string& keyExpression = {}, std::optional<bool> quiet = std::nullopt, bool unique = false,
               std::source_location where = std::source_location::current());

// Removes the view of the current work area: deletes its index file and makes controlling the
// order that was controlling before the area's first view (with keep, the order controlling
// now), with the scopes of the order controlling now; then goes to the first record. An error
// is shown by the error handler and clearing starts again; after kClearViewAttempts failures the
// area is left with no index file open (natural order, every record) and the view file deleted.
void DBCLEARVIEW(bool keep = false, std::source_location where = std::source_location::current());
inline constexpr int kClearViewAttempts = 3;

// The index files open in the current work area, in their order.
[[nodiscard]] std::vector<std::string> ORDLIST();
// The open index files other than indexFile (".NTX" appended when its name has no point),
// comparing full upper-case paths.
[[nodiscard]] std::vector<std::string> ORDLIST(const std::string& indexFile);
// Adds every file of the list to the current work area (ORDADD); the result is empty.
std::vector<std::string> ORDLIST(const std::vector<std::string>& indexFiles);

} // namespace bora::data
