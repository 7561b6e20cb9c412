// SPDX-License-Identifier: MIT
// The program's bitmaps and icon, addressed by resource name ("CLIENTI", "ICONA").
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <string_view>

namespace bora::app {

// Path of the bitmap resource name: ":/bitmaps/<name>.svg".
QString bitmapPath(std::string_view name);

// The bitmap as an icon, sharp at every size.
QIcon bitmapIcon(std::string_view name);

// The bitmap drawn at size; a null pixmap when there is no such resource.
QPixmap bitmapPixmap(std::string_view name, QSize size);

} // namespace bora::app
