// SPDX-License-Identifier: MIT
// The search dialog of the master lists: criteria fields, each giving one condition text, and
// the view the joined conditions make.
#pragma once

#include "app/dialog/lookup_field.h"
#include "common/validation/field_rules.h"
#include "core/value.h"

#include <QString>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

class QWidget;

namespace bora::app {

// One criterion of a search dialog: the control, the value it starts with (a text of the
// field's width, an empty date, or false for a check box), an optional validity rule and drop-down entries,
// and the condition text the given value makes ("" when the criterion is not given).
struct SearchCriterion {
    int id;
    bora::Value initial;
    std::function<std::string(const bora::Value& given)> condition;
    common::FieldRule valid = nullptr;
    std::function<std::vector<std::string>()> choices{};
    std::optional<LookupList> lookup{};  // a lookup field filled from a master table's list
};

struct SearchSpec {
    QString resource;  // dialog template, buttons 201 "&Conferma", 202 "&Annulla", 203 "&Tutti"
    std::span<const SearchCriterion> criteria;
};

// The condition made of the given values: each non-empty condition text joined by " .AND. ",
// the whole upper-cased; "" when no criterion was given.
[[nodiscard]] std::string searchCondition(std::span<const SearchCriterion> criteria,
                                          const std::vector<bora::Value>& given);

// The condition text of a text criterion that the named field contains: the text right-trimmed
// and quoted by MKSTR, then " $ UPPER( FIELD -> <field> )"; "" for an empty text.
[[nodiscard]] std::string containsCondition(const bora::Value& given, std::string_view lowerField);

// The condition texts of a date range's bounds, each "" for an empty date: the date quoted by
// MKSTR + " <= FIELD -> data" (from) or " >= FIELD -> data" (to), both bounds included.
[[nodiscard]] std::string fromDateCondition(const bora::Value& given);
[[nodiscard]] std::string toDateCondition(const bora::Value& given);

// The condition text of a criterion that names a row the record owns (a product of its price
// list): "<function>( FIELD -> codice, " + the name padded with blanks to width and quoted by
// MKSTR + " )"; "" for an empty name.
[[nodiscard]] std::string ownsRowCondition(const bora::Value& given, std::string_view function, int width);

// RICERCA on the current work area: shows the dialog; "&Tutti" removes the view, "&Annulla"
// changes nothing, "&Conferma" with at least one criterion replaces the view by the one of the
// condition (its text followed by " .and. !Deleted() "). An error while the view is built has
// been shown by the error handler and is absorbed: the list shows what the view gave.
// True when the view may have changed (the caller redraws and retitles).
bool runSearch(const SearchSpec& spec, QWidget* parent = nullptr);

} // namespace bora::app
