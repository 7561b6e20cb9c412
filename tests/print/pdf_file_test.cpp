// SPDX-License-Identifier: MIT
// Printing on the PDF file printer with a person at the keyboard: a file proposed per document,
// no file written over without a question, and a message that names the file.
#include "print/memo_print.h"
#include "print/print_fixture.h"
#include "print/text_grid.h"

#include "core/ansi.h"
#include "kit/print/pdf_output.h"
#include "kit/print/preview_window.h"
#include "support/scripted_user.h"

#include <QAction>
#include <QApplication>
#include <QDir>

namespace bora::test {
namespace {

// Caption of the save dialog the PDF file printer opens; the preview's own PDF save uses 'Salva
// come PDF' instead.
const QString kCaption = QStringLiteral("Stampa su file PDF");

// Fixture that clears PrintFixture's fixed output file so each job asks for one, and starts the
// save dialog in the temporary folder.
class PdfFile : public PrintFixture {
protected:
    void SetUp() override
    {
        PrintFixture::SetUp();
        kit::setPdfOutputFile({});  // a person chooses the files here
        kit::setPdfFolder(m_dir.path());
    }
    void TearDown() override
    {
        // Cleared before the base tear-down so no later test starts in a folder removed with this
        // fixture.
        kit::setPdfFolder({});
        PrintFixture::TearDown();
    }

    QString fileIn(const QString& name) const { return m_dir.filePath(name); }
    // Message shown after a successful save: a sentence, a newline, then the full path.
    static QString written(const QString& path)
    {
        return qt(ansi("Il documento è stato salvato nel file")) + u'\n' + path;
    }
    // Question asked before writing over an existing file: the path between 'Il file ' and '
    // esiste già.', then the question on its own line.
    static QString replaceQuestion(const QString& path)
    {
        return QStringLiteral("Il file ") + path + qt(ansi(" esiste già.")) + QStringLiteral("\nSostituirlo?");
    }
    // The document name is what the save dialog proposes as the file name: 'Fattura 1' gives
    // 'Fattura 1.pdf'.
    static void printMemo(const std::string& text, const std::string& document)
    {
        print::MEMOPRT(text, document, {}, false, false);
    }
    // Collapses all whitespace so a one-line page compares with a plain string.
    static QString textOf(const QString& path) { return readPdfLayout(path).join(u' ').simplified(); }
    // Raw bytes as Latin-1, for checking a non-PDF file was left untouched; empty if the file
    // cannot be opened.
    static QString contentsOf(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
    }
    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        // In a void helper an ASSERT failure ends only this helper, not the calling test.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
};

TEST_F(PdfFile, EachDocumentIsProposedUnderItsOwnNameInTheFolderLastChosen)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("archivio")));
    const QString first = fileIn(QStringLiteral("archivio/Prima copia.pdf"));
    const QString second = fileIn(QStringLiteral("archivio/Fattura 2.pdf"));
    ScriptedUser user;
    user.expectSaveFile(kCaption, first).expectMessage(written(first), QMessageBox::Ok);
    user.expectSaveFile(kCaption, second).expectMessage(written(second), QMessageBox::Ok);
    printMemo("PRIMO DOCUMENTO", "Fattura 1");
    printMemo("SECONDO DOCUMENTO", "Fattura 2");
    EXPECT_TRUE(user.done());

    // seen() records each interaction as text; the save-file entries carry the proposed path as
    // text='...'.
    const QStringList proposals = user.seen().filter(QStringLiteral("SaveFile"));
    ASSERT_EQ(proposals.size(), 2);
    // First proposal is Fattura 1.pdf in the starting folder, although the user then saves it as
    // Prima copia.pdf inside archivio.
    EXPECT_TRUE(proposals[0].contains(QStringLiteral("text='%1'").arg(fileIn(QStringLiteral("Fattura 1.pdf")))))
        << proposals[0].toStdString();
    // Second proposal is the document's own name inside archivio, the folder last chosen.
    EXPECT_TRUE(proposals[1].contains(QStringLiteral("text='%1'").arg(second))) << proposals[1].toStdString();
    EXPECT_EQ(textOf(first), QStringLiteral("PRIMO DOCUMENTO"));
    EXPECT_EQ(textOf(second), QStringLiteral("SECONDO DOCUMENTO"));
}

TEST_F(PdfFile, AnExistingFileIsWrittenOverOnlyAfterYes)
{
    const QString existing = fileIn(QStringLiteral("Fattura 1.pdf"));
    const QString other = fileIn(QStringLiteral("Fattura 1 bis.pdf"));
    writeFile(existing, "VECCHIO");
    {
        ScriptedUser user;
        // No returns to the save dialog, where the user picks another name; the written message
        // then names that file.
        user.expectSaveFile(kCaption, existing).expectMessage(replaceQuestion(existing), QMessageBox::No);
        user.expectSaveFile(kCaption, other).expectMessage(written(other), QMessageBox::Ok);
        printMemo("NUOVO", "Fattura 1");
        EXPECT_TRUE(user.done());
        EXPECT_TRUE(user.seen().filter(QStringLiteral("SaveFile")).value(1).contains(QStringLiteral("text='%1'").arg(existing)))
            << "after No the same name is offered again";
    }
    // The old bytes survive the No.
    EXPECT_EQ(contentsOf(existing), QStringLiteral("VECCHIO"));
    EXPECT_EQ(textOf(other), QStringLiteral("NUOVO"));
    {
        ScriptedUser user;
        // Yes writes over the file, and the written message follows with no second save dialog.
        user.expectSaveFile(kCaption, existing).expectMessage(replaceQuestion(existing), QMessageBox::Yes);
        user.expectMessage(written(existing), QMessageBox::Ok);
        printMemo("NUOVO", "Fattura 1");
        EXPECT_TRUE(user.done());
    }
    EXPECT_EQ(textOf(existing), QStringLiteral("NUOVO"));
}

TEST_F(PdfFile, GivingUpTheFileLeavesAnInertJobAndNoMessage)
{
    ScriptedUser user;
    // An empty path is how the scripted user gives up the save dialog.
    user.expectSaveFile(kCaption, QString());
    print::TPrinter job("Fattura 1", false, false);
    // The dialog is shown while the job is built, since the job is already inert before any page;
    // End then writes nothing and shows no message.
    EXPECT_TRUE(job.isInert());
    job.End();
    EXPECT_TRUE(user.done());
    EXPECT_TRUE(QDir(m_dir.path()).entryList(QDir::Files).isEmpty());
}

// Runs action whenever a window named name is about to be shown.
class WhenShown : public QObject {
public:
    WhenShown(QString name, std::function<void()> action) : m_name(std::move(name)), m_action(std::move(action))
    {
        // An application-wide filter sees the Show event of every object, including windows
        // created later inside a modal loop.
        qApp->installEventFilter(this);
    }
    // Removed on destruction so an action capturing locals is never called after its scope ends.
    ~WhenShown() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->objectName() == m_name)
            m_action();
        // False lets the Show event go on to its window.
        return false;
    }

private:
    QString m_name;
    std::function<void()> m_action;
};

// The person's steps on a preview job up to the file choice: print on the PDF file printer.
void printFromThePreview(ScriptedUser& user)
{
    // The PRINTER action opens the PRINT dialog expected next, where the PDF printer is picked and
    // confirmed; the save dialog follows that.
    user.expectDialog(QStringLiteral("TPreview"), [](QDialog& preview) {
        preview.findChild<QAction*>(QStringLiteral("PRINTER"))->trigger();
        preview.accept();
    });
    user.expectDialog(QStringLiteral("PRINT"), [](QDialog& dialog) {
        pickEntry(dialog, 101, kit::kPdfPrinterName);
        press(dialog, 201);
    });
}

TEST_F(PdfFile, PrintingFromThePreviewProposesTheFileAndSaysWhereItWent)
{
    const QString proposed = fileIn(QStringLiteral("Fattura 3.pdf"));
    ScriptedUser user;
    // True asks for a preview: nothing is written until Preview runs and the steps in
    // printFromThePreview choose the file.
    print::TPrinter job("Fattura 3", true, false);
    job.StartPage();
    print::PRINTTXT({"ANTEPRIMA"}, std::nullopt, false, std::nullopt, false, job, job.makeFont(QStringLiteral("Arial"), -9));
    job.EndPage();
    printFromThePreview(user);
    user.expectSaveFile(kCaption, proposed).expectMessage(written(proposed), QMessageBox::Ok);
    // The wait box belongs to the preview: the preview is the window it disables while shown.
    bool previewDisabledUnderWaitBox = false;
    WhenShown waitBoxShown(QStringLiteral("PRINTDLG"), [&] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->objectName() == QLatin1String("TPreview"))
                previewDisabledUnderWaitBox = !window->isEnabled();
    });
    // Runs the queued steps while the preview is shown and returns after the file is written.
    job.Preview();
    EXPECT_TRUE(previewDisabledUnderWaitBox);
    EXPECT_TRUE(user.done());
    EXPECT_TRUE(user.seen().filter(QStringLiteral("SaveFile")).value(0).contains(QStringLiteral("text='%1'").arg(proposed)));
    EXPECT_EQ(textOf(proposed), QStringLiteral("ANTEPRIMA"));
}

TEST_F(PdfFile, AFileThatCannotBeWrittenIsNamedInTheMessage)
{
    // The folder manca is never created, so writing this file fails.
    const QString unwritable = fileIn(QStringLiteral("manca/Fattura.pdf"));
    const QString message = QStringLiteral("Impossibile scrivere il file %1.").arg(unwritable);
    struct Case {
        const char* name;
        bool preview;
    };
    // The same failure is checked for a direct job and for one printed from the preview; both must
    // show the message naming the file.
    const Case cases[] = {{"printed directly", false}, {"printed from the preview", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedUser user;
        if (c.preview)
            printFromThePreview(user);
        user.expectSaveFile(kCaption, unwritable).expectMessage(message, QMessageBox::Ok);
        print::TPrinter job("Fattura", c.preview, false);
        job.StartPage();
        print::PRINTTXT({"TESTO"}, std::nullopt, false, std::nullopt, false, job, job.makeFont(QStringLiteral("Arial"), -9));
        job.EndPage();
        if (c.preview)
            job.Preview();
        else
            job.End();
        EXPECT_TRUE(user.done());
        // The write failure yields only the queued message, with no second one starting
        // 'Impossibile trovare'.
        EXPECT_FALSE(user.seen().join(u' ').contains(QStringLiteral("Impossibile trovare")));
    }
    {
        SCOPED_TRACE("saved from the preview");
        ScriptedUser user;
        // The preview's PDF action saves with its own caption and must report the unwritable path
        // the same way.
        user.expectDialog(QStringLiteral("TPreview"), [](QDialog& preview) {
            preview.findChild<QAction*>(QStringLiteral("PDF"))->trigger();
            preview.accept();
        });
        user.expectSaveFile(QStringLiteral("Salva come PDF"), unwritable).expectMessage(message, QMessageBox::Ok);
        print::TPrinter job("Fattura", true, false);
        job.StartPage();
        job.EndPage();
        job.Preview();
        EXPECT_TRUE(user.done());
    }
}

} // namespace
} // namespace bora::test
