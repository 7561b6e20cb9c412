// SPDX-License-Identifier: MIT
// Customer delivery notes as a document kind, and the shared document operations under their
// names.
#include "sales/delivery_notes/delivery_note_kind.h"

#include "common/lookups/lookup_support.h"
#include "common/validation/text_checks.h"
#include "documents/document_amounts.h"
#include "documents/document_deletion.h"
#include "documents/numbering.h"
#include "documents/order_link.h"
#include "documents/order_transfer.h"

#include <cctype>

namespace bora::sales::delivery_notes {

int PROSNUM(bora::Date date, bool lock)
{
    // lock is passed through unchanged; the kind selects the note tables and the "DDTCli1"
    // first-number key.
    return documents::PROSNUM(kDeliveryNotes, date, lock);
}

double IMPODDTC(std::string_view code, double& vat, double& total)
{
    // The shared totals are computed once; vat and total are written from them before the taxable
    // amount is returned.
    const common::DocumentTotals totals = documents::documentTotals(kDeliveryNotes, code);
    vat = totals.vat;
    total = totals.total;
    return totals.taxable;
}

bool ELIMINA(std::string_view code)
{
    // Stock return and the clearing of order-row flags come from kDeliveryNotes (productsGoOut,
    // orderLink on DDT), which the shared deletion reads.
    return documents::deleteDocument(kDeliveryNotes, code);
}

data::ViewCondition transferList(std::string_view customer)
{
    using namespace common::lookup;
    // The predicate runs on each order row of this customer's orders. It keeps a row only when DDT
    // and FATTURA are both false and its product, with trailing blanks removed, is a product. This
    // matches kTransferCondition without a TIPOMAGA call per row.
    return documents::rowsOfCustomerOrders(customer, [](dbf::workspace::WorkArea& row) {
        return !logicalOf(row.fieldValue(data::fields::DDT)) && !logicalOf(row.fieldValue(data::fields::FATTURA)) &&
               documents::isProduct(trimRight(textOf(row.fieldValue(data::fields::PRODOTTO))));
    });
}

bool AGGORD(std::string_view orderRowCode, std::string_view product, std::string_view customer)
{
    // The kind supplies the order-row field ORDDETT and the DDT flag that clearOrderFlag works on.
    return documents::clearOrderFlag(kDeliveryNotes, orderRowCode, product, customer);
}

namespace {

std::string withoutOuterBlanks(const std::string& text)
{
    // Only spaces count as blanks. For example, "  12:30 " becomes "12:30", while a text of spaces
    // only, or an empty one, gives an empty string.
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

} // namespace

bool isCarrierOrBlank(const bora::Value& value)
{
    using namespace common::lookup;
    const std::string name = trimRight(textOf(value));
    // A blank carrier is accepted without opening VETTORI.
    if (isBlank(name))
        return true;
    // A table of its own, so the caller's current work area and its record position are left as
    // they were.
    TemporaryTable carriers(data::tables::VETTORI, data::indexes::VETTORI);
    // Finding the key is not enough: the carrier found must also carry the same name after
    // trimming and uppercasing. So "rossi " matches "ROSSI", and a seek that lands on another
    // carrier fails.
    return seekKey(carriers.area(), upperKey(name)) &&
           upperKey(trimRight(textOf(carriers.area().fieldValue(data::fields::VETTORE)))) == upperKey(name);
}

bool isPickupTime(const bora::Value& value)
{
    // A non-text value is treated as an empty text, and so passes as blank.
    const std::string text = value.isText() ? value.text() : std::string();
    const std::string trimmed = withoutOuterBlanks(text);
    // With the "99:99" picture an untouched field reads "  :  ", which trims to ":"; this counts
    // as no hours typed and is accepted.
    if (trimmed.empty() || trimmed.front() == ':')
        return true;
    const auto digit = [&](std::size_t at) {
        return at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]));
    };
    // The digit checks use the untrimmed text. So "09:30" passes when ISTIME accepts it, but "
    // 9:30" fails because position 0 is a blank; a text shorter than 5 fails the checks past its
    // end.
    return common::ISTIME(text) && digit(0) && digit(1) && digit(3) && digit(4);
}

std::string storedPickupTime(const std::string& typed)
{
    // "  :  " is stored as five blanks. Both "09:30" and an empty "" come back as typed, because
    // an empty trimmed text does not start with ":".
    const std::string trimmed = withoutOuterBlanks(typed);
    if (!trimmed.empty() && trimmed.front() == ':')
        return std::string(5, ' ');
    return typed;
}

} // namespace bora::sales::delivery_notes
