// SPDX-License-Identifier: MIT
// The scripted person on the print preview: saving the pages as a PDF file.
#include "support/scripted_user.h"

#include <QAction>
#include <gtest/gtest.h>

namespace bora::test {

void expectPreviewSavedAsPdf(ScriptedUser& user, const QString& pdf)
{
    user.expectDialog("TPreview", [](QDialog& preview) {
        auto* save = preview.findChild<QAction*>("PDF");
        ASSERT_NE(save, nullptr) << "the preview has no PDF action";
        save->trigger();
        preview.accept();
    });
    user.expectSaveFile("Salva come PDF", pdf);
}

} // namespace bora::test
