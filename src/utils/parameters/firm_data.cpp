// SPDX-License-Identifier: MIT
// The dialog "Dati azienda".
#include "utils/parameters/firm_data.h"

#include "app/einvoice/extension_editor.h"
#include "app/errors/error_handler.h"
#include "data/schema/extension_tables.h"

namespace bora::utils {
namespace {

namespace ext = data::extension;
namespace fields = data::fields;

// Builds the tax regime codes RF01 and RF02, then RF04 to RF19, which makes 18 codes in order.
std::vector<std::string> taxRegimes()
{
    std::vector<std::string> codes{"RF01", "RF02"};
    // Pads one-digit numbers with a zero: 4 gives "RF04", and 10 gives "RF10".
    for (int n = 4; n <= 19; ++n)
        codes.push_back((n < 10 ? "RF0" : "RF") + std::to_string(n));
    return codes;
}

// The list is built once, on the first call, and each later call returns the same vector. Field
// 109 is the only one given a list of choices, which is the regime codes.
const std::vector<app::ExtensionField>& firmFields()
{
    static const std::vector<app::ExtensionField> all{
        {101, fields::PARTIVA},   {102, fields::CODFISC}, {103, ext::DENOMIN},
        {104, fields::INDIRIZZO}, {105, fields::CAP},     {106, ext::COMUNE},
        {107, fields::PROVINCIA}, {108, ext::NAZIONE},    {109, ext::REGIME, taxRegimes()},
        {110, ext::REAUFF},       {111, ext::REANUM},     {112, ext::IBAN},
        {113, ext::TRASMID},
    };
    return all;
}

} // namespace

// The editor's result and the recover result are both discarded, so a failure ends with the error
// handler's message and nothing more.
void DATIAZIENDA(QWidget* parent)
{
    (void)bora::recover([parent] {
        // One record: the first live one, whatever it holds.
        (void)app::runExtensionEditor({.resource = QStringLiteral("AZIENDA"),
                                       .table = ext::AZIENDA,
                                       .fields = firmFields(),
                                       .key = [](dbf::workspace::WorkArea&) { return true; },
                                       .keyValues = {}},
                                      parent);
    });
}

} // namespace bora::utils
