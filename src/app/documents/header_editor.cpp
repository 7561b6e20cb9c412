// SPDX-License-Identifier: MIT
// The header editor of a document: number, date, counterpart with its payment terms, the kind's
// own fields, and the save that numbers the document under the header table's lock.
#include "app/documents/document_windows.h"

#include "app/dialog/editor.h"
#include "app/errors/error_handler.h"
#include "common/lookups/fixed_lists.h"
#include "common/lookups/lookup_support.h"
#include "common/lookups/master_lookups.h"
#include "common/lookups/product_lookups.h"
#include "common/validation/field_rules.h"
#include "data/access/current_workspace.h"
#include "data/schema/schema_names.h"
#include "documents/header_save.h"
#include "documents/numbering.h"

#include <algorithm>

namespace bora::app {
namespace {

namespace fields = data::fields;
using dbf::workspace::WorkArea;

// True when any of the kind's editor fields is bound to the named field; it decides whether a new
// header gets the default rate.
bool hasField(std::span<const EditorField> fields, std::string_view name)
{
    return std::any_of(fields.begin(), fields.end(), [name](const EditorField& f) { return f.field == name; });
}

// A value that is not a date yields an empty Date. renumber takes that as "no year yet", and the
// save stores it as the entry's date.
bora::Date dateOf(const bora::Value& value)
{
    return value.isDate() ? value.date() : bora::Date();
}

// Compares by kind: if either side is a date or a logical, both must be of that kind and equal.
// Any other pair is equal only when both its text form and its number form agree.
bool sameValue(const bora::Value& a, const bora::Value& b)
{
    if (a.isDate() || b.isDate())
        return a.isDate() && b.isDate() && a.date() == b.date();
    if (a.isLogical() || b.isLogical())
        return a.isLogical() && b.isLogical() && a.logical() == b.logical();
    return common::lookup::textOf(a) == common::lookup::textOf(b) &&
           common::lookup::numberOf(a) == common::lookup::numberOf(b);
}

// A typed number takes as many digits as its field holds: "@Z 9999999999" for ten.
std::string typedNumberPicture(WorkArea& header)
{
    // A header table without a NUMERO field falls back to five digits, giving "@Z 99999".
    const auto index = header.fieldIndex(fields::NUMERO);
    const int width = index ? header.field(*index).length : 5;
    return "@Z " + std::string(static_cast<std::size_t>(width), '9');
}

} // namespace

// Returns false at once when editing with the area at end of file, since there is no record to
// read; otherwise it returns what runEditor reports for the dialog.
bool DocumentWindows::editHeader(bool add, QWidget* parent) const
{
    const documents::DocumentKind& kind = m_spec.kind;
    WorkArea& area = data::workspace().currentArea();
    if (!add && area.eof())
        return false;

    const documents::Counterpart& counterpart = kind.counterpart;
    const bool numbered = kind.numbering == documents::Numbering::PerYear;
    // Documents without prices have no payment terms: their counterpart is only named.
    const bool payment = m_spec.amounts;
    // The working copies cover number, date, counterpart, payment terms (only when priced) and
    // every kind-specific field.
    std::vector<std::string_view> names{fields::NUMERO, fields::DATA, counterpart.headerField};
    if (payment)
        names.push_back(fields::PAGAMENTO);
    for (const EditorField& f : m_spec.headerFields)
        names.push_back(f.field);
    MasterRecord copies(kind.headerTable, names);
    // A new header starts dated today. When the kind numbers per year it takes the provisional
    // number for today's year, and it gets the default rate when ALIQIVA is among the kind's
    // fields. An edited header copies the current record instead.
    if (add) {
        const bora::Date today = bora::Date::today();
        copies[fields::DATA] = bora::Value(today);
        if (numbered)
            copies[fields::NUMERO] = bora::Value(static_cast<double>(documents::PROSNUM(kind, today)));
        if (hasField(m_spec.headerFields, fields::ALIQIVA))
            copies[fields::ALIQIVA] = bora::Value(common::ALIQIVA());
    } else {
        copies.readFrom(area);
    }
    // Kept from before any editing so renumber can restore them. Document 12 of one year, moved to
    // the next year and then back, shows 12 again rather than a fresh provisional number.
    const bora::Date storedDate = dateOf(copies[fields::DATA]);
    const bora::Value storedNumber = copies[fields::NUMERO];

    // The number shown follows the date's year: provisional while adding, the stored one when an
    // edit comes back to the stored year (the save refuses any other year).
    auto renumber = [&kind, add, storedDate, storedNumber, numbered](MasterRecord& c) {
        const bora::Date date = dateOf(c[fields::DATA]);
        if (date.isEmpty() || !numbered)
            return;
        if (!add && date.year() == storedDate.year())
            c[fields::NUMERO] = storedNumber;
        else
            c[fields::NUMERO] = bora::Value(static_cast<double>(documents::PROSNUM(kind, date)));
    };
    // Replaces the payment terms with the chosen counterpart's own, looked up by its trimmed code;
    // it is attached to the counterpart control only when the document has prices.
    auto paymentOfCounterpart = [&counterpart](MasterRecord& c) {
        c[fields::PAGAMENTO] = bora::Value(counterpart.paymentTerms(c.trimmed(counterpart.headerField)));
    };
    const std::string numberPicture = typedNumberPicture(area);
    // A numbered kind shows its number disabled because the save assigns it; other kinds require a
    // typed number within the field's width. The counterpart's lookup list is control 104.
    std::vector<EditorField> controls{
        numbered ? EditorField{.id = 101, .field = fields::NUMERO, .disabled = true}
                 : EditorField{.id = 101, .field = fields::NUMERO, .picture = numberPicture,
                               .valid = common::isFilled},
        {.id = 102, .field = fields::DATA, .valid = common::isFilled, .left = renumber},
        {.id = 103, .field = counterpart.headerField, .valid = common::isFilled,
         .changed = payment ? std::function<void(MasterRecord&)>(paymentOfCounterpart) : std::function<void(MasterRecord&)>(),
         .lookup = LookupList{104, counterpart.table, counterpart.index, counterpart.nameField, true}},
    };
    if (payment)
        controls.push_back({.id = 105, .field = fields::PAGAMENTO, .valid = common::isFilled, .choices = common::APAGAMENTI});
    // Each kind field is copied, so disabling the add-only ids while editing an existing header
    // leaves m_spec untouched.
    for (EditorField f : m_spec.headerFields) {
        if (!add && std::find(m_spec.addOnly.begin(), m_spec.addOnly.end(), f.id) != m_spec.addOnly.end())
            f.disabled = true;
        controls.push_back(std::move(f));
    }

    // Snapshot of the values as opened; written compares against it for fields that are stored
    // only when changed.
    const MasterRecord opened = copies;
    // Decides whether a kind field goes into the save: every field when adding; when editing,
    // never an add-only one, and a writtenWhenChanged field only if its value differs from the
    // snapshot.
    auto written = [&](const EditorField& f) {
        if (add)
            return true;
        if (std::find(m_spec.addOnly.begin(), m_spec.addOnly.end(), f.id) != m_spec.addOnly.end())
            return false;
        const auto& changedOnly = m_spec.writtenWhenChanged;
        return std::find(changedOnly.begin(), changedOnly.end(), f.field) == changedOnly.end() ||
               !sameValue(copies[f.field], opened[f.field]);
    };
    // NUMERO is passed only for unnumbered kinds, since saveHeader numbers the others itself.
    // beforeStore may still alter the entry before it is stored.
    auto save = [&] {
        documents::HeaderEntry entry{.date = dateOf(copies[fields::DATA]),
                                     .counterpart = copies.padded(counterpart.headerField),
                                     .fields = {}};
        if (payment)
            entry.fields.emplace_back(fields::PAGAMENTO, copies[fields::PAGAMENTO]);
        for (const EditorField& f : m_spec.headerFields)
            if (written(f))
                entry.fields.emplace_back(f.field, copies[f.field]);
        if (!numbered)
            entry.fields.emplace_back(fields::NUMERO, copies[fields::NUMERO]);
        if (m_spec.beforeStore)
            m_spec.beforeStore(entry);
        // Starts as DiskRefused, so an error caught by recover leaves a failing outcome; the
        // editor stays open unless the save completed with Saved or Gone.
        documents::SaveOutcome outcome = documents::SaveOutcome::DiskRefused;
        const bool completed = recover([&] { outcome = documents::saveHeader(kind, add, entry); });
        // A document deleted meanwhile closes the editor; the list shows it gone.
        return completed && (outcome == documents::SaveOutcome::Saved || outcome == documents::SaveOutcome::Gone);
    };
    // The controls are bound to the copies when the dialog is set up; save runs from the editor's
    // confirm.
    return runEditor({.resource = m_spec.headerResource,
                      .newRecord = add,
                      .setup = [&](kit::Dialog& dialog) { bindEditorFields(dialog, controls, copies); },
                      .save = save,
                      .parent = parent});
}

} // namespace bora::app
