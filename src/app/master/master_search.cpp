// SPDX-License-Identifier: MIT
// The search dialog, its condition text and the view.
#include "app/master/master_search.h"

#include "app/dialog/conventions.h"
#include "app/errors/error_handler.h"
#include "common/format/expression_text.h"
#include "core/blanks.h"
#include "data/views/views.h"
#include "dbf/expr/text_case.h"
#include "kit/dialogs/dialog.h"
#include "kit/dialogs/modal.h"
#include "kit/text/text_codec.h"

#include <QComboBox>

namespace bora::app {
namespace {

// All is reported when the dialog ends with 3 from the "&Tutti" button, Confirm when it ends with
// 1.
enum class Choice { Cancel, Confirm, All };

// The setter keeps the value in the kind of its initial: a logical stays logical, a date stays a
// date (anything else becomes empty), otherwise text.
kit::Binding bindValue(bora::Value& value)
{
    return {[&value] { return value; },
            [&value](const bora::Value& v) {
                if (value.isLogical())
                    value = bora::Value(v.isLogical() && v.logical());
                else if (value.isDate())
                    value = v.isDate() ? v : bora::Value(bora::Date());
                else
                    value = v.isText() ? v : bora::Value(std::string());
            }};
}

// Each control is bound to given[i], so given must hold one value per criterion, in the same
// order.
Choice ask(const SearchSpec& spec, std::vector<bora::Value>& given, QWidget* parent)
{
    std::unique_ptr<kit::Dialog> dialog = kit::loadDialog(spec.resource, parent);
    kit::Dialog& d = *dialog;
    for (std::size_t i = 0; i < spec.criteria.size(); ++i) {
        const SearchCriterion& c = spec.criteria[i];
        kit::Control& control = d.define(c.id);
        // Drop-down entries are added only when the control is a combo box and the criterion
        // supplies choices.
        if (auto* combo = qobject_cast<QComboBox*>(control.widget()); combo && c.choices)
            for (const std::string& entry : c.choices())
                combo->addItem(kit::toQt(entry));
        FieldSpec field;
        if (c.valid)
            field.valid = [rule = c.valid](kit::Control& ctl) { return rule(ctl.value()); };
        bindField(d, c.id, bindValue(given[i]), std::move(field));
        if (c.lookup)
            bindLookupList(d, control, *c.lookup);
    }
    defineConfirmCancel(d);
    // "&Tutti" sets Cargo to 3 before ending, so that bValid lets the dialog close without
    // validating the fields.
    d.define(203).onClick = [&d](kit::Control&) {
        d.Cargo = 3;
        d.end(3);
    };
    // With Cargo unset the default 2 applies, so only "&Tutti" skips VALID.
    d.bValid = [&d] { return d.Cargo.value_or(2) == 3 || VALID(d, false); };
    const int result = kit::runModal(d);
    if (result == 3)
        return Choice::All;
    // Any result other than 1 or 3 counts as a cancel.
    return result == 1 ? Choice::Confirm : Choice::Cancel;
}

} // namespace

std::string searchCondition(std::span<const SearchCriterion> criteria, const std::vector<bora::Value>& given)
{
    std::string text;
    // Stops at the shorter of criteria and given; criteria whose condition is empty add nothing.
    for (std::size_t i = 0; i < criteria.size() && i < given.size(); ++i) {
        const std::string condition = criteria[i].condition(given[i]);
        if (!condition.empty())
            text += condition + " .AND. ";
    }
    if (text.empty())
        return {};
    // Drops the trailing " .AND. " (7 characters): conditions "A", "" and "B" give "A .AND. B
    // .AND. ", cut to "A .AND. B".
    text.resize(text.size() - 7);
    // Upper-casing the whole text also upper-cases the quoted values, which is what lets
    // containsCondition compare them against UPPER of the field.
    dbf::expr::upperAnsiInPlace(text);
    return text;
}

std::string containsCondition(const bora::Value& given, std::string_view lowerField)
{
    if (!given.isText())
        return {};
    // A text of only blanks trims to "" and gives no condition, e.g. "ab  " becomes "ab" and "   "
    // is skipped.
    const std::string text(bora::trimRight(given.text()));
    if (text.empty())
        return {};
    const bora::Value quoted = common::MKSTR(bora::Value(text));
    return quoted.text() + " $ UPPER( FIELD -> " + std::string(lowerField) + " )";
}

std::string fromDateCondition(const bora::Value& given)
{
    // A missing or empty date gives no condition, leaving that bound of the range open.
    if (!given.isDate() || given.date().isEmpty())
        return {};
    return common::MKSTR(given).text() + " <= FIELD -> data";
}

std::string toDateCondition(const bora::Value& given)
{
    if (!given.isDate() || given.date().isEmpty())
        return {};
    return common::MKSTR(given).text() + " >= FIELD -> data";
}

std::string ownsRowCondition(const bora::Value& given, std::string_view function, int width)
{
    std::string name = given.isText() ? given.text() : std::string();
    // A non-text or all-blank name gives no condition.
    if (name.find_first_not_of(' ') == std::string::npos)
        return {};
    // Padded or cut to width so the quoted name has the stored, blank-filled form.
    name.resize(static_cast<std::size_t>(width), ' ');
    const bora::Value quoted = common::MKSTR(bora::Value(name));
    return std::string(function) + "( FIELD -> codice, " + quoted.text() + " )";
}

bool runSearch(const SearchSpec& spec, QWidget* parent)
{
    std::vector<bora::Value> given;
    for (const SearchCriterion& c : spec.criteria)
        given.push_back(c.initial);
    // The dialog edits the values in given in place, starting from each criterion's initial.
    switch (ask(spec, given, parent)) {
    case Choice::Cancel:
        return false;
    case Choice::All:
        // "&Tutti" removes the view and reports a change without reading any criterion.
        data::DBCLEARVIEW();
        return true;
    case Choice::Confirm:
        break;
    }
    const std::string condition = searchCondition(spec.criteria, given);
    // Confirm with no criterion given changes nothing, so the caller need not redraw.
    if (condition.empty())
        return false;
    // The old view is cleared before the new one is set.
    data::DBCLEARVIEW(false);
    // A view that cannot be built leaves the list as the attempt left it.
    (void)recover([&] { data::DBSETVIEW(nullptr, condition); });
    // True even when recover caught an error, since the view was already cleared.
    return true;
}

} // namespace bora::app
