// SPDX-License-Identifier: MIT
#include "app/background_area.h"

#include "kit/barrier/qt_barrier.h"

#include <QImageReader>
#include <QPainter>
#include <QPalette>

namespace bora::app {

QPixmap loadBackground(const QString& path)
{
    // A missing file, an unreadable one or an unknown format all make read() return a null QImage,
    // and that becomes a null pixmap instead of an error.
    QImageReader reader(path);
    const QImage image = reader.read();
    return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

void PAINTBGBMP(const QWidget& window, QPainter& dc, const QPixmap& picture)
{
    if (picture.isNull())
        return;
    // drawPixmap with a target rectangle scales the picture to the widget's whole rect, so its
    // aspect ratio is not kept.
    dc.drawPixmap(window.rect(), picture);
}

BackgroundArea::BackgroundArea(QWidget* parent) : QWidget(parent)
{
    // Without a picture the area shows the workspace colour of the desktop's palette.
    setBackgroundRole(QPalette::Dark);
    // Auto-fill paints the Dark role before paintEvent runs, so a null picture leaves that colour
    // showing.
    setAutoFillBackground(true);
}

void BackgroundArea::setPicture(QPixmap picture)
{
    m_picture = std::move(picture);
    // update() schedules a repaint, so the new picture appears on the next paint event, not during
    // this call.
    update();
}

void BackgroundArea::releasePicture()
{
    // Assigning a default pixmap makes it null, so later paints show only the background colour.
    m_picture = QPixmap();
    update();
}

void BackgroundArea::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    kit::guardedCall([&] { PAINTBGBMP(*this, painter, m_picture); });
}

} // namespace bora::app
