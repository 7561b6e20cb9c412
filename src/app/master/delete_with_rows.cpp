// SPDX-License-Identifier: MIT
// ELIMINA: the owned rows, then the owner, under the rows' table lock.
#include "app/master/delete_with_rows.h"

#include "app/errors/error_handler.h"
#include "data/access/current_workspace.h"
#include "data/access/drive_checks.h"
#include "data/access/orders.h"
#include "data/access/table_access.h"
#include "data/schema/schema_names.h"
#include "data/user/user_interface.h"
#include "dbf/workspace/area_guard.h"

#include <vector>

namespace bora::app {
namespace {

using dbf::workspace::WorkArea;

// Closes the rows' table on every way out (its locks go with it).
class ClosedOnExit {
public:
    explicit ClosedOnExit(std::string alias) : m_alias(std::move(alias)) {}
    ClosedOnExit(const ClosedOnExit&) = delete;
    ClosedOnExit& operator=(const ClosedOnExit&) = delete;
    ~ClosedOnExit()
    {
        try {
            data::DBCLOSE(m_alias);
        } catch (...) {
            // The error that unwinds is the one the handler reports.
        }
    }

private:
    std::string m_alias;
};

void deleteRows(WorkArea& rows, const std::string& code)
{
    data::orderSet(rows).setScope(bora::Value(code), bora::Value(code));
    data::DBLOCK(false);
    std::vector<std::uint32_t> owned;
    for (rows.goTop(); !rows.eof(); rows.skip(1))
        owned.push_back(rows.recno());
    for (std::uint32_t recno : owned) {
        rows.goTo(recno);
        rows.deleteRecord();
    }
    rows.commit();
}

// Deletes the owner's record and moves to the one that followed it, as DBDEL does.
void deleteOwner(WorkArea& owner)
{
    data::DBLOCK(true);
    const std::uint32_t current = owner.recno();
    owner.skip(1);
    const std::uint32_t following = owner.eof() ? 0 : owner.recno();
    owner.goTo(current);
    if (!owner.deleted())
        owner.deleteRecord();
    owner.commit();
    owner.goTo(following ? following : owner.recordCount() + 1);
    owner.unlockAll();
}

} // namespace

bool deleteWithRows(const OwnedRowsTable& rows)
{
    dbf::workspace::Workspace& ws = data::workspace();
    WorkArea* owner = ws.current();
    if (!owner || owner->eof()) {
        data::user().beep(440);
        return false;
    }
    if (!data::user().question("Confermi la cancellazione?", data::UserInterface::Question::OkCancel) ||
        data::ISPROTECTED(data::currentDrive()))
        return false;
    const bora::Value code = owner->fieldValue(data::fields::CODICE);
    const int ownerArea = owner->number();
    return recover([&] {
        dbf::workspace::AreaGuard back(ws);
        const std::string alias = data::GETNEWALIAS();
        data::DBOPEN(true, "", std::string(rows.table), alias, true, false);
        ClosedOnExit closed(alias);
        data::ORDADD(std::string(rows.index));
        deleteRows(ws.currentArea(), code.isText() ? code.text() : std::string());
        ws.select(ownerArea);
        deleteOwner(*owner);
    });
}

} // namespace bora::app
