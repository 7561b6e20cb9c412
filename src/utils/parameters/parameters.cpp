// SPDX-License-Identifier: MIT
// PARAMETRI: the dialog that edits the firm's settings record (sender text, default VAT rate).
#include "utils/parameters/parameters.h"

#include "app/action_registry.h"
#include "app/dialog/conventions.h"
#include "app/errors/error_handler.h"
#include "data/access/current_workspace.h"
#include "data/access/firm_options.h"
#include "data/access/opened_tables.h"
#include "data/access/table_access.h"
#include "data/archive/archive_check.h"
#include "data/fs/file_system.h"
#include "data/schema/extension_tables.h"
#include "data/schema/schema.h"
#include "kit/dialogs/modal.h"
#include "utils/parameters/firm_data.h"

#include <string>

namespace bora::utils {

namespace fields = data::fields;
using dbf::workspace::WorkArea;

namespace {

constexpr std::string_view kTemplate = "PARAMETRI";
constexpr std::string_view kRatePicture = "@Z 99%";
constexpr int kSender = 101;
constexpr int kRate = 102;
constexpr int kSummaries = 103;
constexpr int kFirmData = 104;

// The values the dialog edits.
struct Settings {
    std::string sender;
    double rate = 0.0;
    bool summaries = false;  // the invoices' VAT summary and due date (OPZIONI)
};

int fieldWidth(std::string_view field)
{
    return data::findField(*data::findTable(data::tables::PARAMETRI), field)->length;
}

// Shows the dialog on settings; true when confirmed.
bool editSettings(Settings& settings, QWidget* parent)
{
    std::unique_ptr<kit::Dialog> dialog = kit::loadDialog(QString::fromLatin1(kTemplate), parent);
    kit::Dialog& d = *dialog;
    d.lModify = false;
    const auto notEmpty = [](kit::Control& control) { return !control.value().isEmpty(); };
    app::bindField(d, kSender, kit::bindTo(settings.sender), {.valid = notEmpty});
    app::bindField(d, kRate, kit::bindTo(settings.rate), {.picture = kRatePicture});
    app::bindField(d, kSummaries, kit::bindTo(settings.summaries));
    d.define(kFirmData).onClick = [&d](kit::Control&) { DATIAZIENDA(&d); };
    app::defineConfirmCancel(d);
    app::applyWhens(d);
    d.bValid = [&d] { return app::VALID(d, true); };
    const int result = kit::runModal(d);
    return result != 0 && result != 2;
}

// The option goes into the first record of OPZIONI (made first when a restore of an older backup
// left it out), or into a new one.
bool saveOptions(bool summaries)
{
    if (!data::fs::fileExists(data::tableFileName(data::extension::OPZIONI)) && !data::checkExtensionTables())
        return false;
    dbf::workspace::AreaGuard guard(data::workspace());
    data::OpenedTables opened;
    WorkArea& options = opened.open(data::extension::OPZIONI, data::GETNEWALIAS(), {});
    options.goTop();
    const auto assign = [summaries](WorkArea& record) {
        record.putField(data::extension::RIEPILOGO, bora::Value(summaries));
    };
    const auto restorable = [](WorkArea&) { return true; };
    return data::saveRecord(options.eof(), assign, true, restorable);
}

void editParameters(QWidget* parent)
{
    dbf::workspace::AreaGuard guard(data::workspace());
    data::OpenedTables opened;
    WorkArea& area = opened.open(data::tables::PARAMETRI, {}, {});

    Settings settings{std::string(static_cast<std::size_t>(fieldWidth(fields::MITTENTE)), ' '), 0.0,
                      data::invoiceSummariesOn()};
    area.goTop();
    if (!area.eof()) {
        settings.sender = area.fieldValue(fields::MITTENTE).text();
        settings.rate = area.fieldValue(fields::ALIQIVA).number();
    }
    for (;;) {
        if (!editSettings(settings, parent))
            return;
        // The settings go into the first record, or into a new one (without a code) when there is
        // none, through the editors' write protocol, then the option; a failed drive check shows
        // the dialog again.
        data::workspace().select(area.number());
        area.goTop();
        const auto assign = [&settings](WorkArea& record) {
            record.putField(fields::MITTENTE, bora::Value(settings.sender));
            record.putField(fields::ALIQIVA, bora::Value(settings.rate));
        };
        // The settings record has no checks of its own: found deleted, it is written back.
        const auto restorable = [](WorkArea&) { return true; };
        if (data::saveRecord(area.eof(), assign, false, restorable) && saveOptions(settings.summaries))
            return;
    }
}

} // namespace

void PARAMETRI(QWidget* parent)
{
    (void)bora::recover([parent] { editParameters(parent); });
}

void registerParametersAction()
{
    app::registerAction(app::MenuAction::Parameters, [] { PARAMETRI(); });
}

} // namespace bora::utils
