// SPDX-License-Identifier: MIT
// The masters' test data folder: the archive made at set-up, fixture rows, and looks at a dialog.
#include "masters/master_folder.h"

#include "data/support/table_rows.h"
#include "app/errors/error_handler.h"
#include "data/access/current_workspace.h"
#include "kit/messages/popmsg_user_interface.h"
#include "data/access/table_access.h"
#include "data/archive/archive_check.h"
#include "data/schema/schema.h"
#include "dbf/workspace/deleted_switch.h"
#include "kit/controls/control.h"
#include "kit/dialogs/dialog_template.h"
#include "kit/print/printer_catalog.h"
#include "kit/text/text_codec.h"
#include "support/scripted_user.h"

#include <QApplication>
#include <QTest>

namespace bora::masters::test {

// SetUp stops at the first failed ASSERT, so a later step never runs on an invalid folder. The
// current directory moves into the temporary folder so CREATEDB makes every table there.
// m_previous keeps the old directory for TearDown.
void MasterFolder::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    // As the program's start-up: errors and the data layer's messages reach the person.
    app::installErrorHandler();
    kit::installPopMsgUserInterface();
    // Deleted records stay hidden, so records() and the master lists show live records only.
    dbf::workspace::setDeletedHidden(true);
    m_previous = std::filesystem::current_path();
    std::filesystem::current_path(m_dir.path().toStdString());
    ASSERT_TRUE(data::CREATEDB(data::kTables));
    put(data::tables::PARAMETRI, {{{"MITTENTE", bora::Value("Ditta")}, {"ALIQIVA", bora::Value(22.0)}}});
    // Print tests save their preview as a PDF through this default printer. TearDown clears it
    // again.
    kit::setDefaultPrinterName(kit::kPdfPrinterName);
}

// TearDown undoes SetUp in reverse order. It closes every table before leaving the folder.
// QTemporaryDir removes the folder itself when the fixture is destroyed.
void MasterFolder::TearDown()
{
    kit::setDefaultPrinterName({});
    data::CLOSEALL();
    std::filesystem::current_path(m_previous);
}

void MasterFolder::put(std::string_view table, const std::vector<std::map<std::string, bora::Value>>& rows)
{
    data::test::putRows(table, rows);
}

std::vector<std::map<std::string, std::string>> MasterFolder::records(std::string_view table)
{
    return data::test::readRows(table);
}

// When the id is absent this records a non-fatal failure and answers false, so the calling EXPECT
// goes on.
bool enabled(QDialog& dialog, int id)
{
    QWidget* control = kit::controlById(dialog, id);
    if (!control)
        ADD_FAILURE() << "no control " << id;
    return control && control->isEnabled();
}

void backTo(QDialog& dialog)
{
    dialog.activateWindow();
    // The wait gives up after 2000 ms. A timeout records a failure, but the test goes on.
    if (!QTest::qWaitFor([&dialog] { return QApplication::activeWindow() == &dialog; }, 2000))
        ADD_FAILURE() << dialog.objectName().toStdString() << " did not become active again";
}

void enterContactsWrongThenRight(QDialog& editor)
{
    struct Case {
        int id;
        const char* wrong;
        const char* right;
    };
    // The array is sized by kContactFields, so the number of cases always matches the number of
    // refusals the script expects.
    const Case cases[kContactFields] = {
        {111, "posta@ditta", "posta@ditta.it"},
        {112, "12345678901", "12345678903"},
        {113, "RSSMRA80A01H501X", "RSSMRA80A01H501U"},
    };
    // Every wrong value is in place before the first confirmation. The second loop then presses
    // 201 once per field and corrects one field after each refusal, in array order.
    for (const Case& c : cases)
        bora::test::typeInto(editor, c.id, c.wrong);
    for (const Case& c : cases) {
        bora::test::press(editor, 201);
        EXPECT_TRUE(editor.isVisible());
        backTo(editor);
        bora::test::typeInto(editor, c.id, c.right);
    }
}

QString shown(QDialog& dialog, int id)
{
    // Control::of gives null when the id is absent or the widget is not a defined control. The
    // caller then gets an empty string after the failure is recorded.
    const kit::Control* control = kit::Control::of(kit::controlById(dialog, id));
    if (!control) {
        ADD_FAILURE() << "no defined control " << id;
        return {};
    }
    // The text is trimmed, so padding does not affect comparisons such as "Vite" or "22%".
    return control->displayedText().trimmed();
}

} // namespace bora::masters::test
