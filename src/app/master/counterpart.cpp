// SPDX-License-Identifier: MIT
// The name-and-address columns, controls and print columns of the counterpart files.
#include "app/master/counterpart.h"

#include "common/format/picture.h"
#include "common/lookups/fixed_lists.h"
#include "data/schema/schema_names.h"

#include <string>

namespace bora::app {
namespace {

namespace fields = data::fields;

kit::BrowseColumn textColumn(std::string_view header, int width, std::string_view field)
{
    // The field name is copied into the lambda, so the caller's string_view need not outlive the
    // column; a value that is not text shows as an empty cell.
    return {std::string(header), width, Qt::AlignLeft, [field = std::string(field)](dbf::workspace::WorkArea& area) {
                const bora::Value v = area.fieldValue(field);
                return kit::BrowseCell{v.isText() ? v.text() : std::string()};
            }};
}

} // namespace

std::vector<kit::BrowseColumn> counterpartColumns(std::string_view header, std::string_view nameField)
{
    // The caller's header and name field make the first column, followed by six fixed address and
    // contact columns.
    return {
        textColumn(header, 150, nameField),
        textColumn("INDIRIZZO", 150, fields::INDIRIZZO),
        textColumn("CITTA'", 100, fields::CITTA),
        textColumn("C.A.P.", 50, fields::CAP),
        textColumn("PR.", 30, fields::PROVINCIA),
        textColumn("TELEFONO", 150, fields::TELEFONO),
        textColumn("REFERENTE", 0, fields::REFERENTE),
    };
}

std::vector<EditorField> counterpartFields(std::string_view nameField, std::span<const EditorField> own)
{
    // The shared controls take ids 101 to 115 in order; the name field at 101 must be filled, and
    // the pictures limit the postcode to five digits and the VAT number to eleven.
    std::vector<EditorField> all{
        {.id = 101, .field = nameField, .valid = common::isFilled, .fillsWhenEmpty = fields::RAGSOC1},
        {.id = 102, .field = fields::RAGSOC1},
        {.id = 103, .field = fields::RAGSOC2},
        {.id = 104, .field = fields::RAGSOC3},
        {.id = 105, .field = fields::TITOLO, .choices = common::ATITOLI},
        {.id = 106, .field = fields::INDIRIZZO},
        {.id = 107, .field = fields::CITTA},
        {.id = 108, .field = fields::CAP, .picture = "99999"},
        {.id = 109, .field = fields::PROVINCIA, .picture = "@! AA"},
        {.id = 110, .field = fields::TELEFONO},
        {.id = 111, .field = fields::EMAIL, .valid = common::isEmptyOrEmail},
        {.id = 112, .field = fields::PARTIVA, .picture = "99999999999", .valid = common::isEmptyOrVatNumber},
        {.id = 113, .field = fields::CODFISC, .picture = common::kTaxCodePicture, .valid = common::isEmptyOrTaxCode},
        {.id = 114, .field = fields::REFERENTE},
        {.id = 115, .field = fields::PAGAMENTO, .choices = common::APAGAMENTI},
    };
    // The caller's own fields follow the fifteen shared ones in their given order; an empty span
    // leaves just the shared fields.
    all.insert(all.end(), own.begin(), own.end());
    return all;
}

std::vector<PrintColumn> counterpartPrintColumns(std::string_view title, std::string_view nameField)
{
    // Only the name, address, city and phone columns are given a width; the others keep the
    // PrintColumn default.
    return {
        {title, nameField, {}, 18},
        {"INDIRIZZO", fields::INDIRIZZO, {}, 18},
        {"CITTA'", fields::CITTA, {}, 13},
        {"C.A.P.", fields::CAP},
        {"PR.", fields::PROVINCIA},
        {"TELEFONO", fields::TELEFONO, {}, 13},
        {"REFERENTE", fields::REFERENTE},
    };
}

} // namespace bora::app
