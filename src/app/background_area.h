// SPDX-License-Identifier: MIT
// The client area of the main window between the button bar and the message bar, with the
// optional background picture stretched over it.
#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

class QPainter;

namespace bora::app {

// Name of the background picture in the data folder.
inline constexpr char kBackgroundFile[] = "BORA.BMP";

// Loads the picture at path; a missing or unreadable file gives a null pixmap, silently.
QPixmap loadBackground(const QString& path);

// Paints picture stretched over the whole of window; a null picture paints nothing.
void PAINTBGBMP(const QWidget& window, QPainter& dc, const QPixmap& picture);

class BackgroundArea : public QWidget {
    Q_OBJECT
public:
    explicit BackgroundArea(QWidget* parent = nullptr);

    void setPicture(QPixmap picture);
    const QPixmap& picture() const { return m_picture; }
    // Lets the picture go (the end of the program).
    void releasePicture();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_picture;
};

} // namespace bora::app
