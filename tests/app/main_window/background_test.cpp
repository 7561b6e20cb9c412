// SPDX-License-Identifier: MIT
#include "app/action_registry.h"
#include "app/background_area.h"
#include "app/main_window.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <gtest/gtest.h>

using namespace bora::app;

namespace {

// The pixel checks compare exact RGB values against this colour, so it must differ from the bars
// and the workspace background.
const QColor kPictureColour(200, 30, 40);

// Runs a test in a fresh data folder, made current as at program start.
class BackgroundTest : public ::testing::Test {
protected:
    // The picture is written under a relative name, so each test gets its own empty folder as the
    // current directory, and TearDown restores the previous one.
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        m_previous = QDir::currentPath();
        QDir::setCurrent(m_folder.path());
    }
    void TearDown() override { QDir::setCurrent(m_previous); }

    static void writePicture()
    {
        // The picture is only 4 by 3 pixels, so finding its colour at both far corners of the area
        // shows that it is stretched rather than drawn at its own size.
        QImage picture(4, 3, QImage::Format_RGB32);
        picture.fill(kPictureColour);
        ASSERT_TRUE(picture.save("BORA.BMP", "BMP"));
    }

    QTemporaryDir m_folder;
    QString m_previous;
};

// Colour of the window's rendering at the point of widget (in widget coordinates).
QColor colourAt(const QImage& image, const QWidget& window, const QWidget& widget, QPoint point)
{
    // grab() renders the whole window, so a point in widget coordinates is mapped to window
    // coordinates before the pixel is read.
    return image.pixelColor(widget.mapTo(&window, point));
}

} // namespace

TEST_F(BackgroundTest, PictureIsStretchedBetweenTheBarsAndFollowsResizing)
{
    writePicture();
    ActionRegistry registry;
    MainWindow window(registry);
    window.resize(700, 500);
    window.show();
    // The first size matches the initial resize; the second checks that the picture and the area
    // follow a larger window.
    for (const QSize size : {QSize(700, 500), QSize(1000, 760)}) {
        SCOPED_TRACE(size.width());
        window.resize(size);
        const QImage image = window.grab().toImage();
        const QWidget& area = *window.backgroundArea();
        const QRect inside = area.rect();
        ASSERT_GT(inside.height(), 100);
        // Corners of the area between the bars, and just outside it in each bar.
        EXPECT_EQ(colourAt(image, window, area, inside.topLeft()).rgb(), kPictureColour.rgb());
        EXPECT_EQ(colourAt(image, window, area, inside.bottomRight()).rgb(), kPictureColour.rgb());
        // bottom() is inclusive, hence the +1: the area's first row lies just below the button bar
        // and its last row just above the status bar.
        EXPECT_EQ(area.mapTo(&window, inside.topLeft()).y(),
                  window.buttonBarWidget()->geometry().bottom() + 1);
        EXPECT_EQ(area.mapTo(&window, inside.bottomLeft()).y() + 1, window.statusBar()->geometry().top());
        // Points inside each bar must not show the picture colour, so the picture is not painted
        // under either bar.
        EXPECT_NE(colourAt(image, window, *window.statusBar(), QPoint(2, 2)).rgb(), kPictureColour.rgb());
        EXPECT_NE(colourAt(image, window, *window.buttonBarWidget(),
                           window.buttonBarWidget()->rect().bottomRight() - QPoint(2, 2)).rgb(),
                  kPictureColour.rgb());
        EXPECT_EQ(inside.width(), window.width());
    }
}

TEST_F(BackgroundTest, MissingOrUnreadablePictureLeavesTheWorkspaceColour)
{
    // The first pass has no file at all. The second writes a file that begins like a bitmap but
    // cannot be decoded. Both must leave the picture null.
    for (const bool unreadable : {false, true}) {
        SCOPED_TRACE(unreadable);
        if (unreadable) {
            QFile file("BORA.BMP");
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("BM not really a bitmap");
        }
        ActionRegistry registry;
        MainWindow window(registry);
        window.resize(600, 400);
        window.show();
        EXPECT_TRUE(window.backgroundArea()->picture().isNull());
        const QImage image = window.grab().toImage();
        const QWidget& area = *window.backgroundArea();
        // With no picture, the centre of the area shows the palette's Dark colour.
        EXPECT_EQ(colourAt(image, window, area, area.rect().center()).rgb(),
                  area.palette().color(QPalette::Dark).rgb());
    }
}
