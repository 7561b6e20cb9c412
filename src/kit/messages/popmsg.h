// SPDX-License-Identifier: MIT
// POPMSG: every message, question and wait box of the program.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <QString>

namespace bora::kit {

class TMsgBox;

// Arguments of POPMSG; every one may be omitted. Texts are the system's Windows-1252 bytes.
//   POPMSG({.text = "Data non valida.", .mode = 1});
//   if (POPMSG({.text = "Annullo le modifiche?", .mode = 5})) ...
//   POPMSG({.text = "Elaborazione in corso..."});   // opens the wait box
//   POPMSG();                                       // closes it
struct PopMsgArgs {
    std::optional<std::string> text{};
    std::optional<int> mode{};  // 1 message, 2 OK/Cancel question, 5 Yes/No question; omitted: wait box
    std::optional<std::string> title{};
    bool update = false;      // wait box: replace the text of the open box
    std::optional<int> minimum{};
    std::optional<int> maximum{};
    std::optional<int> position{};
    bool print = false;       // wait box: print form with page counter
    bool nextPage = false;    // wait box in print form: advance the page counter
    bool busy = false;        // wait box: the box of a table operation waiting for other workstations
};

// Shows a message (mode 1), asks a question (modes 2 and 5: true for OK/Yes), or opens, updates,
// advances or closes the wait box (mode omitted). Modal boxes close the wait box first, take the
// title "Attenzione" unless given, and pass through runModal. A wait box opened or given a new
// text is told to the scripted user, if one is installed (noticeBox). Pending events are
// processed once before returning.
bool POPMSG(const PopMsgArgs& args = {});

// The text as a box shows it: accent conversion, then every ';' as a line break.
QString messageText(std::string_view text);

// The wait box currently open (nullptr when none) and its remembered text as given to POPMSG
// (empty when none): operations that show a box of their own close the wait box and reopen it
// with this text.
TMsgBox* waitBox();
const std::string& waitBoxText();

} // namespace bora::kit
