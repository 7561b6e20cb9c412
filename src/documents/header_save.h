// SPDX-License-Identifier: MIT
// Saving a document header: year and date-sequence checks, the counterpart's data, the number
// taken under the header table's file lock.
#pragma once

#include "core/date.h"
#include "core/value.h"
#include "documents/document_kind.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bora::documents {

// What the header editor hands to the save.
struct HeaderEntry {
    bora::Date date;
    std::string counterpart;  // the customer's or supplier's name
    // Every other field the editor writes, in this order: PAGAMENTO, ALIQIVA, NOTE, the kind's own.
    std::vector<std::pair<std::string_view, bora::Value>> fields;
};

enum class SaveOutcome {
    Saved,
    YearChanged,    // the kind's year message was shown
    DiskRefused,    // the disk check showed its message
    OutOfSequence,  // "Data fuori sequenza." was shown
    TooWide,        // "Numero troppo grande.": a value does not fit its field
    Gone,           // the edited document was deleted by another workstation meanwhile
    Refused         // the kind's edit rule refused the change (its message was shown)
};

// Points of a save that has passed its checks, for an observer (a workstation that is made to
// wait there in a test): the file lock is held from Locked to the end.
enum class SaveStep { Locked, Appended, Numbered, Written };

// Saves the header being added (isNew) or the current header of the current work area, which
// must be the kind's header table in the document list's order and view. Every refusal has
// shown its message through the data layer's user interface and written nothing; the editor
// then opens again with the entered values.
// 1. Editing, when the year of the date differs from the stored one: the kind's year message.
//    A number too wide for its field: "Numero troppo grande.", before anything is written.
// 2. Kinds whose headers copy the counterpart's address: its data (kind.counterpart.data) are
//    copied when adding; when editing, only if they differ from the stored copy and the person
//    confirms the kind's update question.
// 3. ISPROTECTED, ISFULL on the current drive.
// 4. The header table's file lock is taken; it is held until the final unlock, so that no
//    other workstation numbers, appends or writes in between.
// 5. Kinds numbered per year, CHKDATA on a handle of its own in year-and-number order (the
//    list's search view left aside): adding, the date may not precede the last document's;
//    editing, it must lie between its neighbours'. Else the lock is released and "Data fuori
//    sequenza." shown.
// 6. Adding: DBAPP, CODICE from NEXTCODE, NUMERO from PROSNUM under the lock (kinds whose number
//    is typed have it among entry.fields). Editing: the record is locked and read afresh; one
//    another workstation deleted meanwhile is not recalled (kDocumentGone, Gone). Kinds with an
//    edit rule (DocumentKind::headerEdit) have it decide now, from the values just read: its
//    refusal releases the locks (Refused).
// 7. DATA, the counterpart, entry.fields and, when copied, the counterpart's data are written,
//    committed and read again; the edit rule's step runs, then all locks are released.
// Errors of the engine propagate as bora::Error with the table's locks released and an
// appended record withdrawn.
[[nodiscard]] SaveOutcome saveHeader(const DocumentKind& kind, bool isNew, const HeaderEntry& entry,
                                     const std::function<void(SaveStep)>& observer = {});

} // namespace bora::documents
