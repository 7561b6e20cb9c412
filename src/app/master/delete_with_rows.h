// SPDX-License-Identifier: MIT
// The delete of a master record that owns rows in another table (customers and suppliers with
// their price lists): the rows go first, the record only when every row went.
#pragma once

#include <string_view>

namespace bora::app {

// The table of the owned rows; the first tag of its index begins with the owner's CODICE.
struct OwnedRowsTable {
    std::string_view table;
    std::string_view index;
};

// ELIMINA on the current record of the current work area. At end of file it beeps; otherwise it
// asks "Confermi la cancellazione?" and, on OK with a writable data folder, opens the rows' table
// in a free work area scoped to the record's CODICE, takes its table lock, deletes every row of
// the scope and then, still under that lock, deletes the record under its own record lock and
// moves to the record that followed it. Holding the rows' lock until the record is gone is what
// keeps another workstation from adding a row in between: its row editor checks under the same
// lock that the owner is still stored (ownedRowEditor). An error is shown by the error handler
// and leaves the record in place. True when the record was deleted.
bool deleteWithRows(const OwnedRowsTable& rows);

} // namespace bora::app
