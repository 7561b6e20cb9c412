// SPDX-License-Identifier: MIT
// Saving a document header: year and date-sequence checks, the counterpart's data, the number
// taken under the header table's file lock.
#include "documents/header_save.h"

#include "common/lookups/date_sequence.h"
#include "common/lookups/lookup_support.h"
#include "core/ansi.h"
#include "data/access/current_workspace.h"
#include "data/access/drive_checks.h"
#include "data/access/table_access.h"
#include "data/user/user_interface.h"
#include "dbf/workspace/workspace.h"
#include "documents/field_widths.h"
#include "documents/row_save.h"
#include "documents/numbering.h"

namespace bora::documents {

namespace fields = data::fields;
using common::lookup::trimRight;
using dbf::workspace::WorkArea;

namespace {

constexpr std::string_view kOutOfSequence = "Data fuori sequenza.";

bool snapshotDiffers(WorkArea& header, const std::vector<std::string>& snapshot)
{
    for (std::size_t i = 0; i < std::size(kSnapshotFields); ++i)
        if (trimRight(common::lookup::textOf(header.fieldValue(kSnapshotFields[i]))) != trimRight(snapshot.at(i)))
            return true;
    return false;
}

void write(WorkArea& header, const DocumentKind& kind, const HeaderEntry& entry,
           const std::vector<std::string>* snapshot)
{
    header.putField(fields::DATA, bora::Value(entry.date));
    header.putField(kind.counterpart.headerField, bora::Value(entry.counterpart));
    for (const auto& [field, value] : entry.fields)
        header.putField(field, value);
    if (snapshot)
        for (std::size_t i = 0; i < std::size(kSnapshotFields); ++i)
            header.putField(kSnapshotFields[i], bora::Value(snapshot->at(i)));
}

// The date sequence, on a handle of its own in year-and-number order without the list's view:
// a search shows only some documents, and the neighbours of a date are those of the whole year.
bool inSequence(const DocumentKind& kind, bool isNew, std::uint32_t recno, bora::Date date)
{
    if (kind.numbering != Numbering::PerYear)
        return true;
    common::lookup::TemporaryTable all(kind.headerTable, kind.headerIndexes.front(), "CHKDATA");
    if (!isNew)
        all.area().goTo(recno);
    return common::CHKDATA(isNew, date);
}

// Steps 4 to 7, under the file lock.
SaveOutcome writeLocked(const DocumentKind& kind, bool isNew, const HeaderEntry& entry,
                        const std::vector<std::string>* snapshot, const std::function<void(SaveStep)>& observer)
{
    WorkArea& header = data::workspace().currentArea();
    const auto step = [&](SaveStep s) {
        if (observer)
            observer(s);
    };
    const std::uint32_t recno = header.recno();
    data::DBLOCK(false);
    step(SaveStep::Locked);
    if (!isNew)
        header.goTo(recno);
    if (!inSequence(kind, isNew, recno, entry.date)) {
        header.unlockAll();
        data::user().message(std::string(kOutOfSequence));
        return SaveOutcome::OutOfSequence;
    }
    bool appended = false;
    HeaderEdit effect;
    try {
        if (isNew) {
            data::DBAPP();
            appended = true;
            header.putField(fields::CODICE, bora::Value(data::NEXTCODE()));
            step(SaveStep::Appended);
            if (kind.numbering == Numbering::PerYear)
                header.putField(fields::NUMERO, bora::Value(PROSNUM(kind, entry.date, true)));
            step(SaveStep::Numbered);
        } else {
            data::DBLOCK(true);
            // A document another workstation deleted meanwhile is not brought back: its rows went
            // with it, and in a numbered series its number may have been given again.
            if (header.deleted()) {
                header.unlockAll();
                data::user().message(bora::ansi(kDocumentGone));
                return SaveOutcome::Gone;
            }
            if (kind.headerEdit) {
                effect = kind.headerEdit(header, entry.counterpart, entry.fields);
                if (!effect.refusal.empty()) {
                    header.unlockAll();
                    data::user().message(bora::ansi(effect.refusal));
                    return SaveOutcome::Refused;
                }
            }
        }
        write(header, kind, entry, snapshot);
    } catch (...) {
        if (appended)
            withdrawRecord(header);
        throw;
    }
    step(SaveStep::Written);
    header.commit();
    header.skip(0);
    // Under the locks still: no row change of the document and no other edit of it runs between
    // the write and its effect.
    if (effect.afterWrite)
        effect.afterWrite();
    header.unlockAll();
    return SaveOutcome::Saved;
}

} // namespace

SaveOutcome saveHeader(const DocumentKind& kind, bool isNew, const HeaderEntry& entry,
                       const std::function<void(SaveStep)>& observer)
{
    WorkArea& header = data::workspace().currentArea();
    // A number counted per year belongs to its year; a typed number does not.
    if (!isNew && kind.numbering == Numbering::PerYear &&
        header.fieldValue(fields::DATA).date().year() != entry.date.year()) {
        data::user().message(bora::ansi(kind.yearMessage));
        return SaveOutcome::YearChanged;
    }
    std::vector<std::pair<std::string_view, bora::Value>> written(entry.fields);
    written.emplace_back(fields::DATA, bora::Value(entry.date));
    if (!fitFields(header, written)) {
        data::user().message("Numero troppo grande.");
        return SaveOutcome::TooWide;
    }
    const Counterpart& counterpart = kind.counterpart;
    const std::vector<std::string> snapshot =
        counterpart.copiesAddress ? counterpart.data(entry.counterpart) : std::vector<std::string>{};
    bool copy = isNew && counterpart.copiesAddress;
    if (!isNew && counterpart.copiesAddress && snapshotDiffers(header, snapshot))
        copy = data::user().question(bora::ansi(counterpart.updateQuestion), data::UserInterface::Question::OkCancel);

    const std::string drive = data::currentDrive();
    if (data::ISPROTECTED(drive) || data::ISFULL(drive))
        return SaveOutcome::DiskRefused;
    try {
        return writeLocked(kind, isNew, entry, copy ? &snapshot : nullptr, observer);
    } catch (...) {
        // The table is freed for the other workstations whatever happens; the error that stopped
        // the save is the one reported.
        try {
            header.unlockAll();
        } catch (...) {
        }
        throw;
    }
}

} // namespace bora::documents
