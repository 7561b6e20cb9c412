// SPDX-License-Identifier: MIT
// Asking for the name of a file to write, never writing over an existing file without a question.
#pragma once

#include <QString>

class QWidget;

namespace bora::kit {

// Shows the save-file dialog starting at proposed. A name without suffix gets suffix (".pdf").
// An existing file is given back only after the user answered Yes to "Il file <name> esiste
// già.;Sostituirlo?"; on No the dialog is shown again on that name. Empty when the user cancelled.
QString askFileToWrite(QWidget* parent, const QString& caption, const QString& proposed, const QString& filter,
                       const QString& suffix);

} // namespace bora::kit
