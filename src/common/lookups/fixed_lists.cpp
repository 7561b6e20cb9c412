// SPDX-License-Identifier: MIT
// The fixed choice lists of the program: payment terms, forms of address, transport, journal accounts.
#include "common/lookups/fixed_lists.h"

namespace bora::common {

std::vector<std::string> APAGAMENTI()
{
    return {"",
            "Rimessa diretta",
            "15 giorni data fattura FM",
            "30 giorni data fattura FM",
            "60 giorni data fattura FM",
            "90 giorni data fattura FM",
            "120 giorni data fattura FM",
            "150 giorni data fattura FM"};
}

std::vector<std::string> ATITOLI()
{
    return {"", "Spett.le", "Egr. Sig.", "Gent.le Sig.ra"};
}

std::vector<std::string> ATRASPORTI()
{
    return {"", "Mittente", "Vettore", "Destinatario"};
}

std::vector<std::string> ACONTI()
{
    return {"", "Entrate", "Uscite"};
}

} // namespace bora::common
