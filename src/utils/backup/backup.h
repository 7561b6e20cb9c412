// SPDX-License-Identifier: MIT
// Saving every table of the data folder into a ZIP archive and restoring it.
#pragma once

#include <string>
#include <vector>

namespace bora::utils {

// "Salvataggio archivi " + the program file's name without folder and extension + " del " +
// today as ddmmyyyy + ".zip".
[[nodiscard]] std::string proposedArchiveName();

// Asks for the archive ("Salvataggio dati", the data folder, the proposed name; a name without
// extension gets ".zip") and compresses files into it behind "Compressione in corso...".
// False when the user cancels or ZIP fails (after its message).
[[nodiscard]] bool SAVE(const std::vector<std::string>& files);

// SAVE of every "*.DB?" file of the data folder, then "Salvataggio completato.".
bool SALVA();

// Asks "Spegnere tutti i terminali.;;Continuo l'operazione?" and for the archive ("Ripristina
// dati da"; ".zip" added to a name without extension), then UNZIP behind "Decompressione in
// corso...". False when the user cancels or UNZIP fails.
[[nodiscard]] bool LOAD();

// LOAD, then the archive check with every index rebuilt (a restored table of an older structure
// is upgraded like at a start), the user index (USRCONFIG), and "Ripristino completato.".
bool RICARICA();

// Makes "Salvataggio dati..." and "Ripristino dati..." start SALVA and RICARICA.
void registerBackupActions();

} // namespace bora::utils
