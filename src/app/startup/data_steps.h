// SPDX-License-Identifier: MIT
// What the data layer adds to the program run: engine settings, the archive check, the end.
#pragma once

namespace bora::app {
class Lifecycle;
}

namespace bora::app::startup {

// The table-engine settings of the run: records marked deleted are hidden from navigation, seeks
// and counts. (The driver, the lock layout, the ".DBT" memo extension, four-digit years with
// epoch 1980 and upper-case file names are fixed properties of the engine.)
void applyTableSettings();

// Registers the archive check (AGGIORNADATABASE) as the step run once the main window is shown,
// CLOSEALL as the end step, the menu item "Manutenzione archivi", and a program end for the fatal
// errors that closes every table before the process leaves.
void registerDataSteps(Lifecycle& steps);

} // namespace bora::app::startup
