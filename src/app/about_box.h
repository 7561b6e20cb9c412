// SPDX-License-Identifier: MIT
// The about box: product name, version and the makers of the program.
#pragma once

#include <string>

class QWidget;

namespace bora::app {

// Shows the about box INFOS (modal) for product, version and year; button 201 closes it.
// Texts are Windows-1252.
void INFOS(const std::string& product, const std::string& version, const std::string& year,
           QWidget* parent = nullptr);

} // namespace bora::app
