// SPDX-License-Identifier: MIT
// Replacing several files as one step that a stopped run finishes at the next start.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace bora::data::fs {

// How a pending switch ended when it was resumed.
enum class SwitchEnd { Finished, Undone };

// A list of file steps run in order under a journal kept in a folder of its own. The journal is
// written (and flushed to disk) before the first step and removed after the last, and every step
// can be run again, so a run that stops half-way (a failure, a killed process, a power cut) is
// finished by resumeSwitch at the next start instead of leaving half-replaced files.
// Paths are used as given (relative ones against the current folder).
class FileSwitch {
public:
    // folder: created when missing; it holds the journal "SCAMBIO.TXT". label: what the switch
    // is about (a table name), read back by pendingSwitchLabel.
    explicit FileSwitch(std::string folder, std::string label = {});

    // Keeps file as backup: a hard link, or a complete copy where links are not possible.
    // Skipped when backup already exists (an earlier run of the same switch made it) or file does not.
    // Each step takes the message to show when it fails (Windows-1252 text).
    void keep(const std::string& file, const std::string& backup, const std::string& failure = {});
    // Renames source over destination in one step; skipped once source is gone.
    void move(const std::string& source, const std::string& destination, const std::string& failure = {});
    // Copies source over destination (for file systems where renaming over a file is unsafe);
    // the sources of copies are deleted after the last step.
    void copy(const std::string& source, const std::string& destination, const std::string& failure = {});
    // Deletes file if it exists.
    void remove(const std::string& file, const std::string& failure = {});

    // Writes the journal and runs every step. True when all are done (journal removed); false
    // with failedMessage() set when a step failed: the journal stays, so the next start retries.
    [[nodiscard]] bool run();
    const std::string& failedMessage() const { return m_failed; }

    // Undoes what run did before it failed, in reverse order: moved files go back to their
    // sources, kept files back to their places (steps "copy" and "remove" rely on a keep of the
    // same file). The undo is marked in the folder first, so that a stopped undo is finished by
    // resumeSwitch. True when done (journal removed); false leaves the switch pending.
    [[nodiscard]] bool undo();

    // Called after each step with its number (from 1; undone steps from -1 down) by run, undo
    // and resumeSwitch: lets a test stop the process between two steps. Empty by default.
    static void setStepObserver(std::function<void(int)> observer);

private:
    struct Step {
        std::string kind;
        std::string source;
        std::string destination;
        std::string message;
    };
    friend bool resumeSwitch(const std::string& folder, std::string* failedMessage, bool undoable, SwitchEnd* end);
    friend std::vector<std::string> pendingSwitchTargets(const std::string& folder);
    bool readJournal();
    bool runSteps();
    bool undoSteps();

    std::string m_folder;
    std::string m_label;
    std::vector<Step> m_steps;
    std::string m_failed;
};

// Whether folder holds the journal of a switch that did not finish.
[[nodiscard]] bool switchPending(const std::string& folder);

// The files that the pending switch of folder replaces, removes or keeps (not its own sources and
// copies); empty when none is pending.
[[nodiscard]] std::vector<std::string> pendingSwitchTargets(const std::string& folder);

// The label of the switch whose journal folder holds; empty when none is pending.
[[nodiscard]] std::string pendingSwitchLabel(const std::string& folder);

// Finishes the switch whose journal folder holds; true when there was none or it is now done.
// False (with the failing step's message) when a step fails again. With undoable, a switch whose
// step fails again is undone instead (true, end Undone, failedMessage the step's message), and
// one whose undo had begun is undone whatever; false only when the undo fails too.
[[nodiscard]] bool resumeSwitch(const std::string& folder, std::string* failedMessage = nullptr, bool undoable = false,
                                SwitchEnd* end = nullptr);

} // namespace bora::data::fs
