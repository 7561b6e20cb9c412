// SPDX-License-Identifier: MIT
#include "app/bitmaps.h"

#include "kit/text/text_codec.h"

#include <QFile>

namespace bora::app {

QString bitmapPath(std::string_view name)
{
    // The name goes through kit::toQt and into the resource path, so "CLIENTI" gives
    // ":/bitmaps/CLIENTI.svg".
    return QStringLiteral(":/bitmaps/%1.svg").arg(kit::toQt(name));
}

QIcon bitmapIcon(std::string_view name)
{
    return QIcon(bitmapPath(name));
}

QPixmap bitmapPixmap(std::string_view name, QSize size)
{
    const QString path = bitmapPath(name);
    // The resource's existence is tested first, so a missing name gives a null pixmap without
    // building an icon.
    if (!QFile::exists(path))
        return {};
    return QIcon(path).pixmap(size);
}

} // namespace bora::app
