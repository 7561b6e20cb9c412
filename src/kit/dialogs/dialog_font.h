// SPDX-License-Identifier: MIT
// The font the dialog templates are drawn for, and the faces that stand for it on this system.
#pragma once

#include <QFont>

namespace bora::kit {

// The face the templates name for their dialogs. Every width in a template and every grid column
// width was drawn for it at 8 pt: its digits are as wide as Arial's, 6 pixels at 96 dpi, so a
// dd/mm/yyyy date fits a 70-pixel column with room to spare.
inline constexpr char kDialogFace[] = "MS Sans Serif";

// Makes the faces with Arial's proportions found on this system (Liberation Sans, Arimo, Nimbus
// Sans...) stand for the dialog face before the system's own, wider choice. Called before any
// dialog font is resolved (loading a template and fitting a font call it); calling it again
// changes nothing.
void useDialogFaces();

// font, made small enough for the room the templates give its texts: when the face drawn for it
// sets digits wider than Arial's at the same size, its pixel size shrinks until they fit.
// A font that fits is returned as it is.
QFont fittedDialogFont(const QFont& font);

} // namespace bora::kit
