// SPDX-License-Identifier: MIT
// Hooks the data layer into the start and the end of the program.
#include "app/startup/data_steps.h"

#include "app/action_registry.h"
#include "app/errors/error_handler.h"
#include "app/main_entry.h"
#include "data/access/table_access.h"
#include "data/archive/archive_check.h"
#include "data/archive/maintenance.h"
#include "dbf/workspace/deleted_switch.h"

#include <cstdlib>

namespace bora::app::startup {

void applyTableSettings()
{
    dbf::workspace::setDeletedHidden(true);
}

void registerDataSteps(Lifecycle& steps)
{
    steps.addShownStep([] {
        bool completed = true;
        const ProgramEnd previous = setProgramEnd([&completed] { completed = false; });
        data::AGGIORNADATABASE();
        setProgramEnd(previous);
        return completed;
    });
    steps.addEndStep([] { data::CLOSEALL(); });
    registerAction(MenuAction::ArchiveMaintenance, [] { data::MANUTENZIONE(true); });
    setProgramEnd([] {
        try {
            data::CLOSEALL();
        } catch (...) {
            // Leaving anyway: the process end releases what could not be closed.
        }
        std::exit(EXIT_FAILURE);
    });
}

} // namespace bora::app::startup
