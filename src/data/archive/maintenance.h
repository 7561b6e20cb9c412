// SPDX-License-Identifier: MIT
// Archive maintenance: every indexed table packed and its index files built anew.
#pragma once

namespace bora::data {

// With ask (the menu item), asks "La manutenzione potrebbe;richiedere del tempo.;Confermi
// l'operazione?" first and shows "Manutenzione degli archivi in corso..."; without (archive check,
// restore) it asks nothing and shows "Ricostruzione degli indici in corso...". Each indexed table
// of the schema in turn is opened exclusively (waiting for the other workstations), packed, given
// each of its index files anew, and closed; the files are sorted and written on every processor
// while the next table is packed and read, and a table is closed only once its files are written. An error that interrupts one table shows its message
// and skips the remaining tables. True when every table was done; false when the user declined or
// an error interrupted it.
bool MANUTENZIONE(bool ask = true);

} // namespace bora::data
