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
    header.putField(kind.counterpartField, bora::Value(entry.counterpart));
    for (const auto& [field, value] : entry.fields)
        header.putField(field, value);
    if (snapshot)
        for (std::size_t i = 0; i < std::size(kSnapshotFields); ++i)
            header.putField(kSnapshotFields[i], bora::Value(snapshot->at(i)));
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
    data::DBLOCK(false);
    step(SaveStep::Locked);
    if (!common::CHKDATA(isNew, entry.date)) {
        header.unlockAll();
        data::user().message(std::string(kOutOfSequence));
        return SaveOutcome::OutOfSequence;
    }
    if (isNew) {
        data::DBAPP();
        header.putField(fields::CODICE, bora::Value(data::NEXTCODE()));
        step(SaveStep::Appended);
        header.putField(fields::NUMERO, bora::Value(PROSNUM(kind, entry.date, true)));
        step(SaveStep::Numbered);
    } else {
        data::DBLOCK(true);
        if (header.deleted())
            header.recall();
    }
    write(header, kind, entry, snapshot);
    step(SaveStep::Written);
    header.commit();
    header.skip(0);
    header.unlockAll();
    return SaveOutcome::Saved;
}

} // namespace

SaveOutcome saveHeader(const DocumentKind& kind, bool isNew, const HeaderEntry& entry,
                       const std::function<void(SaveStep)>& observer)
{
    WorkArea& header = data::workspace().currentArea();
    if (!isNew && header.fieldValue(fields::DATA).date().year() != entry.date.year()) {
        data::user().message(bora::ansi(kind.yearMessage));
        return SaveOutcome::YearChanged;
    }
    const std::vector<std::string> snapshot = kind.counterpartData(entry.counterpart);
    bool copy = isNew;
    if (!isNew && snapshotDiffers(header, snapshot))
        copy = data::user().question(bora::ansi(kind.updateQuestion), data::UserInterface::Question::OkCancel);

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
