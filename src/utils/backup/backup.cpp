// SPDX-License-Identifier: MIT
// SALVA and RICARICA with their questions, file dialogs and wait boxes.
#include "utils/backup/backup.h"

#include "app/action_registry.h"
#include "core/error_handling.h"
#include "app/users/users.h"
#include "data/access/drive_checks.h"
#include "data/archive/archive_check.h"
#include "data/schema/schema.h"
#include "kit/dialogs/modal.h"
#include "kit/messages/popmsg.h"
#include "kit/text/text_codec.h"
#include "utils/backup/wildexp.h"
#include "utils/backup/zip_archive.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace bora::utils {
namespace {

const QString kZipFilter = QStringLiteral("File ZIP (*.zip)");

// The chosen name in the file system's encoding, ".zip" added when it has no extension.
std::string archivePath(const QString& chosen)
{
    QString name = chosen;
    if (QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".zip");
    return QFile::encodeName(name).toStdString();
}

// Runs work behind a wait box with text, closed on every way out.
template <class Work>
bool behindWaitBox(const char* text, Work work)
{
    struct Closer {
        ~Closer() { kit::POPMSG(); }
    } closer;
    kit::POPMSG({.text = std::string(text)});
    return work();
}

} // namespace

std::string proposedArchiveName()
{
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    const QString day = QDate::currentDate().toString(QStringLiteral("ddMMyyyy"));
    return kit::fromQt(QStringLiteral("Salvataggio archivi %1 del %2.zip").arg(program, day));
}

bool SAVE(const std::vector<std::string>& files)
{
    const QString proposed = QDir::current().filePath(kit::toQt(proposedArchiveName()));
    const QString chosen = kit::getSaveFileName(QApplication::activeWindow(), QStringLiteral("Salvataggio dati"), proposed,
                                                kZipFilter);
    if (chosen.isEmpty())
        return false;
    const std::string archive = archivePath(chosen);
    return behindWaitBox("Compressione in corso...", [&] { return ZIP(archive, files); });
}

bool SALVA()
{
    if (!SAVE(WILDEXP({"*.DB?"})))
        return false;
    kit::POPMSG({.text = std::string("Salvataggio completato."), .mode = 1});
    return true;
}

bool LOAD()
{
    if (!kit::POPMSG({.text = std::string("Spegnere tutti i terminali.;;Continuo l'operazione?"), .mode = 2}))
        return false;
    const QString chosen = kit::getOpenFileName(QApplication::activeWindow(), QStringLiteral("Ripristina dati da"),
                                                QDir::currentPath(), kZipFilter);
    if (chosen.isEmpty())
        return false;
    const std::string archive = archivePath(chosen);
    return behindWaitBox("Decompressione in corso...", [&] { return UNZIP(archive); });
}

bool RICARICA()
{
    if (!LOAD())
        return false;
    // The check rebuilds every index (and upgrades a table saved by an older version) without a question.
    if (!data::CREATEDB(data::kTables, true))
        return false;
    app::USRCONFIG();
    kit::POPMSG({.text = std::string("Ripristino completato."), .mode = 1});
    return true;
}

void registerBackupActions()
{
    app::registerAction(app::MenuAction::Backup, [] { (void)bora::recover([] { SALVA(); }); });
    app::registerAction(app::MenuAction::Restore, [] { (void)bora::recover([] { RICARICA(); }); });
}

} // namespace bora::utils
