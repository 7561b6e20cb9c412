// SPDX-License-Identifier: MIT
// The fixed choice lists, entry by entry.
#include "common/lookups/fixed_lists.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using bora::common::ACONTI;
using bora::common::APAGAMENTI;
using bora::common::ATITOLI;
using bora::common::ATRASPORTI;
using testing::ElementsAre;

// Each list begins with an empty entry. The payment entries are terms that dueDate handles:
// "Rimessa diretta" keeps the invoice date, and the others count days and then move to the month's
// end.
TEST(FixedLists, EntriesInOrderAfterAnEmptyOne)
{
    EXPECT_THAT(APAGAMENTI(),
                ElementsAre("", "Rimessa diretta", "15 giorni data fattura FM", "30 giorni data fattura FM",
                            "60 giorni data fattura FM", "90 giorni data fattura FM",
                            "120 giorni data fattura FM", "150 giorni data fattura FM"));
    EXPECT_THAT(ATITOLI(), ElementsAre("", "Spett.le", "Egr. Sig.", "Gent.le Sig.ra"));
    EXPECT_THAT(ATRASPORTI(), ElementsAre("", "Mittente", "Vettore", "Destinatario"));
    EXPECT_THAT(ACONTI(), ElementsAre("", "Entrate", "Uscite"));
}
