// SPDX-License-Identifier: MIT
#include "app/about_box.h"

#include "kit/dialogs/dialog_template.h"
#include "kit/dialogs/modal.h"

#include <QAbstractButton>
#include <QLabel>
#include <gtest/gtest.h>

using namespace bora;

namespace {

// Reads the about box as a person would and closes it with its button.
class AboutReader : public kit::ModalUser {
public:
    // Records the event name, the text of each QLabel with id 102 to 108 and whether label 101
    // holds a pixmap, then clicks button 201 so that the box closes.
    void act(QDialog& dialog, const kit::ModalEvent& event) override
    {
        name = event.name;
        // Ids without a QLabel are skipped, so texts holds only the labels found; texts[id] in the
        // test then inserts an empty string for a missing one.
        for (int id = 102; id <= 108; ++id)
            if (const auto* label = qobject_cast<QLabel*>(kit::controlById(dialog, id)))
                texts[id] = label->text();
        const auto* picture = qobject_cast<QLabel*>(kit::controlById(dialog, 101));
        hasPicture = picture && !picture->pixmap().isNull();
        auto* close = qobject_cast<QAbstractButton*>(kit::controlById(dialog, 201));
        // ASSERT_NE only returns from act, so without the button the box is never clicked.
        ASSERT_NE(close, nullptr);
        closeText = close->text();
        close->click();
    }
    QString chooseFile(const kit::ModalEvent&) override
    {
        ADD_FAILURE() << "unexpected file dialog";
        return {};
    }
    void leftOpen(const kit::ModalEvent& event) override { ADD_FAILURE() << "left open: " << event.name.toStdString(); }

    QString name;
    std::map<int, QString> texts;
    bool hasPicture = false;
    QString closeText;
};

} // namespace

TEST(INFOS, ShowsProductVersionAndMakerAndClosesWithItsButton)
{
    AboutReader reader;
    // The reader answers only during this call; the previous user goes back right after it.
    kit::ModalUser* previous = kit::setModalUser(&reader);
    app::INFOS("BORA - Gestione Commerciale", "2.09", "2017");
    kit::setModalUser(previous);

    EXPECT_EQ(reader.name, "INFOS");
    EXPECT_TRUE(reader.hasPicture);
    EXPECT_EQ(reader.texts[102], "BORA - Gestione Commerciale");
    EXPECT_EQ(reader.texts[103], "Versione: 2.09");
    EXPECT_TRUE(reader.texts[104].contains("2017")) << reader.texts[104].toStdString();
    // Every id from 104 to 108 must have text, which also fails when a label is missing, because
    // the map default is empty.
    for (int id = 104; id <= 108; ++id)
        EXPECT_FALSE(reader.texts[id].isEmpty()) << id;
    EXPECT_EQ(reader.closeText, "&Chiudi");
}
