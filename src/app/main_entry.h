// SPDX-License-Identifier: MIT
// The program's entry once the process settings are made: the main window, the steps that run
// as soon as it is shown, the idle loop and the end of the program.
#pragma once

#include <functional>
#include <vector>

namespace bora::app {

class ActionRegistry;

// The steps of the run around the main window. Later parts of the program register here:
// the archive check as a shown step, the closing of tables and view files as an end step.
class Lifecycle {
public:
    using ShownStep = std::function<bool()>;
    using EndStep = std::function<void()>;

    // A step run once, as soon as the main window is shown; when it returns false the
    // program ends at once, without a message (the step has shown its own).
    void addShownStep(ShownStep step) { m_shown.push_back(std::move(step)); }
    // A step run after the main window is closed and its picture released.
    void addEndStep(EndStep step) { m_end.push_back(std::move(step)); }

    // Runs the shown steps in order; false as soon as one fails.
    bool runShownSteps() const;
    void runEndSteps() const;

private:
    std::vector<ShownStep> m_shown;
    std::vector<EndStep> m_end;
};

// The steps of the program run.
Lifecycle& lifecycle();

// Builds the main window on actions, shows it maximised, runs the shown steps, stays idle until
// the window is closed or a quit is requested, then releases the picture and runs the end steps.
// REQUIRES: a QApplication exists. Returns the exit code of the event loop.
int MAIN(ActionRegistry& actions, const Lifecycle& steps);

} // namespace bora::app
