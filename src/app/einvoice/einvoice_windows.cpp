// SPDX-License-Identifier: MIT
// Exporting electronic invoices from the document lists.
#include "app/einvoice/einvoice_windows.h"

#include "app/dialog/conventions.h"
#include "app/einvoice/extension_editor.h"
#include "data/access/extension_records.h"
#include "data/schema/extension_tables.h"
#include "documents/einvoice/einvoice_source.h"
#include "core/ansi.h"
#include "data/access/current_workspace.h"
#include "data/access/opened_tables.h"
#include "data/access/table_access.h"
#include "data/archive/archive_check.h"
#include "data/schema/schema_names.h"
#include "data/user/user_interface.h"
#include "dbf/workspace/area_guard.h"
#include "documents/einvoice/einvoice_checks.h"
#include "documents/einvoice/einvoice_export.h"
#include "kit/dialogs/modal.h"
#include "kit/text/text_codec.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <memory>

namespace bora::app {
namespace {

namespace einvoice = documents::einvoice;
using dbf::workspace::WorkArea;

// QSettings key that remembers the last folder chosen.
constexpr auto kFolderKey = "fatturapa/cartella";

// The problems of a refused document as message lines (';' breaks them).
std::string refusal(const einvoice::ExportResult& result)
{
    // With label L and problems a and b the text is "L non esportata:;- a;- b", which shows as
    // three message lines.
    std::string text = result.label + " non esportata:";
    for (const std::string& problem : result.problems)
        text += ";- " + problem;
    return text;
}

// The folder the files go into: chosen starting from the last one; empty when cancelled.
std::string chooseFolder(QWidget* parent)
{
    // Starts at the home folder the first time. The choice is stored only when not cancelled and
    // is returned as an absolute path.
    QSettings settings;
    const QString last = settings.value(QString::fromLatin1(kFolderKey), QDir::homePath()).toString();
    const QString folder = kit::getExistingFolder(parent, QStringLiteral("Cartella delle fatture elettroniche"), last);
    if (folder.isEmpty())
        return {};
    settings.setValue(QString::fromLatin1(kFolderKey), folder);
    return QDir(folder).absolutePath().toStdString();
}

bool ownTablesReady()
{
    // Both exports stop when this reports false.
    return data::checkExtensionTables();
}

void say(const std::string& utf8)
{
    // Messages are built in UTF-8 and converted with bora::ansi before display.
    data::user().message(bora::ansi(utf8));
}

} // namespace

std::string schemaFolder()
{
    // An environment variable set to an empty value counts as unset.
    const QByteArray given = qgetenv("BORA_FATTURAPA_DIR");
    if (!given.isEmpty())
        return given.toStdString();
    // Beside the program in a build folder; in the shared data folder once installed.
    const QDir program(QCoreApplication::applicationDirPath());
    if (program.exists(QStringLiteral("fatturapa")))
        return program.filePath(QStringLiteral("fatturapa")).toStdString();
    // The build-time relative path is joined with "/fatturapa" and normalised by cleanPath.
    return QDir::cleanPath(program.filePath(QStringLiteral(BORA_DATA_FROM_PROGRAM "/fatturapa"))).toStdString();
}

void exportCurrentDocument(const documents::DocumentKind& kind, bool creditNote, QWidget* parent)
{
    // Works on the list's current header; nothing happens at end of file or when the extension
    // tables are not ready.
    WorkArea& header = data::workspace().currentArea();
    if (header.eof() || !ownTablesReady())
        return;
    // Saved so the header can be repositioned on the same record after the question and the folder
    // dialog, before the export.
    const std::uint32_t recno = header.recno();
    // An existing export record means the person must agree to export again; done.has_value() then
    // tells the exporter that a re-export is intended.
    const std::optional<einvoice::ExportRecord> done = einvoice::exportRecordOf(creditNote, header);
    if (done && !data::user().question(bora::ansi("Il documento è già stato esportato nel file " + done->fileName +
                                                  " il " + done->date.toText() + ";Esporto di nuovo?"),
                                       data::UserInterface::Question::YesNo))
        return;
    const std::string folder = chooseFolder(parent);
    if (folder.empty())
        return;
    einvoice::Exporter exporter(schemaFolder());
    header.goTo(recno);
    const einvoice::ExportResult result = exporter.exportDocument(kind, creditNote, header, folder, done.has_value());
    // Each outcome gets its own message. AlreadyExported means another workstation wrote the
    // document between the check and the export.
    switch (result.outcome) {
    case einvoice::ExportOutcome::Written: say("Scritto il file " + result.fileName + "."); break;
    case einvoice::ExportOutcome::AlreadyExported: say(result.label + " esportata nel frattempo da un'altra postazione."); break;
    case einvoice::ExportOutcome::Refused: say(refusal(result)); break;
    }
}

void exportPeriod(const documents::DocumentKind& kind, bool creditNote, QWidget* parent)
{
    bora::Date from;
    bora::Date to;
    {
        std::unique_ptr<kit::Dialog> dialog = kit::loadDialog(QStringLiteral("FEPERIODO"), parent);
        kit::Dialog& d = *dialog;
        d.lModify = false;
        // A date control is valid only with a non-empty date, so both ends of the period are
        // required.
        const auto given = [](kit::Control& c) { return c.value().isDate() && !c.value().date().isEmpty(); };
        bindField(d, 101, kit::bindTo(from), {.valid = given});
        bindField(d, 102, kit::bindTo(to), {.valid = given});
        defineConfirmCancel(d);
        applyWhens(d);
        d.bValid = [&d] { return VALID(d, true); };
        const int answer = kit::runModal(d);
        // Answers 0 and 2 end without exporting. The dialog is destroyed at the end of this block,
        // before any export work starts.
        if (answer == 0 || answer == 2)
            return;
    }
    if (!ownTablesReady())
        return;
    const std::string folder = chooseFolder(parent);
    if (folder.empty())
        return;
    einvoice::Exporter exporter(schemaFolder());
    dbf::workspace::AreaGuard guard(data::workspace());
    data::OpenedTables opened;
    // A separate alias of the header table is scanned, leaving the list's own area where it was.
    WorkArea& headers = opened.open(kind.headerTable, data::GETNEWALIAS(), {});
    int written = 0;
    std::vector<std::string> refused;
    data::user().openWaitBox(bora::ansi("Esportazione delle fatture elettroniche..."));
    for (headers.goTop(); !headers.eof(); headers.skip(1)) {
        const bora::Value date = headers.fieldValue(data::fields::DATA);
        // Skips headers without a date, those outside from..to (both ends included) and those
        // already exported, so the exporter is never asked to re-export here.
        if (!date.isDate() || date.date() < from || date.date() > to || einvoice::exportRecordOf(creditNote, headers))
            continue;
        const std::uint32_t recno = headers.recno();
        const einvoice::ExportResult result = exporter.exportDocument(kind, creditNote, headers, folder, false);
        // Repositioned after each export so that skip continues from that document.
        headers.goTo(recno);
        if (result.outcome == einvoice::ExportOutcome::Written)
            ++written;
        else if (result.outcome == einvoice::ExportOutcome::Refused)
            refused.push_back(refusal(result));
    }
    data::user().closeWaitBox();
    // Two written and one refused give "File scritti: 2;Documenti rifiutati: 1" followed by a
    // blank line and the refusal's lines.
    std::string summary = "File scritti: " + std::to_string(written) + ";Documenti rifiutati: " + std::to_string(refused.size());
    for (const std::string& r : refused)
        summary += ";;" + r;
    say(summary);
}

void editExemption(bool creditNote, QWidget* parent)
{
    WorkArea& header = data::workspace().currentArea();
    if (header.eof())
        return;
    namespace ext = data::extension;
    namespace fields = data::fields;
    // The exemption record is keyed by kind tag, code, year and number of the current document; a
    // document without a date is keyed with year 0.
    const std::string tag = einvoice::kindTag(creditNote);
    const std::string code = header.fieldValue(fields::CODICE).text();
    const bora::Value dated = header.fieldValue(fields::DATA);
    const double year = dated.isDate() ? dated.date().year() : 0;
    const double number = header.fieldValue(fields::NUMERO).number();
    // Natura is chosen from natureCodes; the legal reference is typed freely.
    static const std::vector<ExtensionField> editable{{101, ext::NATURA, einvoice::natureCodes()}, {102, ext::RIFNORMA}};
    (void)runExtensionEditor(
        {.resource = QStringLiteral("ESENZIONE"),
         .table = ext::ESENZIONI,
         .fields = editable,
         .key = [=](WorkArea& area) {
             return data::textIs(area, ext::TIPO, tag) && data::textIs(area, fields::CODICE, code) &&
                    data::numberIs(area, ext::ANNO, year) && data::numberIs(area, fields::NUMERO, number);
         },
         .keyValues = {{std::string(ext::TIPO), bora::Value(tag)}, {std::string(fields::CODICE), bora::Value(code)},
                       {std::string(ext::ANNO), bora::Value(year)}, {std::string(fields::NUMERO), bora::Value(number)}}},
        parent);
}

void editPaymentMode(QWidget* parent)
{
    WorkArea& header = data::workspace().currentArea();
    if (header.eof())
        return;
    namespace ext = data::extension;
    namespace fields = data::fields;
    const std::string terms = header.fieldValue(fields::PAGAMENTO).text();
    std::vector<std::string> modes;
    // Builds the codes MP01 to MP23: n = 7 gives "MP07", n = 12 gives "MP12".
    for (int n = 1; n <= 23; ++n)
        modes.push_back((n < 10 ? "MP0" : "MP") + std::to_string(n));
    // The key is the document's payment terms text, so one mode record serves every document with
    // the same terms.
    const std::vector<ExtensionField> editable{{101, fields::PAGAMENTO, {}, true}, {102, ext::MODALITA, modes}};
    (void)runExtensionEditor({.resource = QStringLiteral("MODIPAG"),
                              .table = ext::MODIPAG,
                              .fields = editable,
                              .key = [terms](WorkArea& area) { return data::textIs(area, fields::PAGAMENTO, terms); },
                              .keyValues = {{std::string(fields::PAGAMENTO), bora::Value(terms)}}},
                             parent);
}

std::vector<ListButton> einvoiceButtons(const documents::DocumentKind& kind, bool creditNote)
{
    // The export buttons capture kind by reference, so it must outlive the list that holds them.
    return {{208, [&kind, creditNote](QWidget* parent) { exportCurrentDocument(kind, creditNote, parent); }, false},
            {209, [&kind, creditNote](QWidget* parent) { exportPeriod(kind, creditNote, parent); }, true},
            {210, [creditNote](QWidget* parent) { editExemption(creditNote, parent); }, false},
            {211, [](QWidget* parent) { editPaymentMode(parent); }, false}};
}

} // namespace bora::app
