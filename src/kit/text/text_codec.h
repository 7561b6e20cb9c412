// SPDX-License-Identifier: MIT
// The one place where the system's Windows-1252 text meets Qt's Unicode strings.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace bora::kit {

QString toQt(std::string_view ansiText);
std::string fromQt(const QString& text);

} // namespace bora::kit
