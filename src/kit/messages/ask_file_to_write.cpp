// SPDX-License-Identifier: MIT
#include "kit/messages/ask_file_to_write.h"

#include "core/ansi.h"
#include "kit/dialogs/modal.h"
#include "kit/messages/popmsg.h"
#include "kit/text/text_codec.h"

#include <QDir>
#include <QFileInfo>

namespace bora::kit {

// Loops until the chosen name is new, Yes is answered, or the dialog is cancelled.
QString askFileToWrite(QWidget* parent, const QString& caption, const QString& proposed, const QString& filter,
                       const QString& suffix)
{
    QString start = proposed;
    for (;;) {
        QString file = getSaveFileName(parent, caption, start, filter);
        if (file.isEmpty())
            return {};
        // A name without suffix gets it: "report" with ".pdf" becomes "report.pdf", while
        // "report.txt" stays as it is.
        if (!suffix.isEmpty() && QFileInfo(file).suffix().isEmpty())
            file += suffix;
        // The check sees the name with its added suffix, so the question concerns the file
        // actually written.
        if (!QFileInfo::exists(file))
            return file;
        PopMsgArgs question;
        question.text = "Il file " + fromQt(QDir::toNativeSeparators(file)) + ansi(" esiste già.;Sostituirlo?");
        question.mode = 5;
        if (POPMSG(question))
            return file;
        // On No the dialog reopens on the refused name.
        start = file;
    }
}

} // namespace bora::kit
