/*
 * Maps a file name given by a user to the one the history uses, and puts an old version of a
 * settings file back in the folder. The restore reads the current file, combines it with the old
 * bytes, makes sure a file that holds a password has one, and only then replaces the file
 * atomically.
 */
#include "app/version_restore.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "app/folder_access.h"
#include "base/error.h"
#include "base/safe_file.h"
#include "base/save_observer.h"
#include "history/password_entry.h"
#include "store/catalogue.h"
#include "store/contract_info.h"
#include "store/data_files.h"
#include "store/entity_settings.h"
#include "store/password.h"

namespace app {

QString versionedFileName(const QString& given)
{
    for (const QString& settings : {store::entitySettingsFileName(), store::contractInfoFileName()}) {
        if (given.compare(settings, Qt::CaseInsensitive) == 0)
            return settings;
    }
    if (const store::TableDef* def = store::catalogue::byTableName(given))
        return def->fileName;
    // Reached only by names outside the catalogue. Path separators and inner dots do not match:
    // "Extra.VTS" is cut to "Extra" and returned as "Extra.vts", while "../Extra" throws.
    static const QRegularExpression stem(QStringLiteral(R"(^[A-Za-z0-9_][A-Za-z0-9_ \-]*$)"));
    QString name = given;
    if (name.endsWith(QStringLiteral(".vts"), Qt::CaseInsensitive))
        name.chop(4);
    if (!stem.match(name).hasMatch())
        throw base::Error(QStringLiteral("Nome di file non valido: %1").arg(given));
    return name + QStringLiteral(".vts");
}

bool isSettingsFileName(const QString& name)
{
    // An exact comparison is enough because versionedFileName() has already returned the program's
    // own spelling.
    return name == store::entitySettingsFileName() || name == store::contractInfoFileName();
}

void restoreSettingsVersion(FolderAccess& access, const QString& name, int number, const QByteArray& bytes)
{
    const QString path = access.folder().path(name);
    QFile current(path);
    // A current file that cannot be opened counts as empty instead of stopping the restore; the
    // password check below covers that case.
    const QByteArray now = current.open(QIODevice::ReadOnly) ? current.readAll() : QByteArray();
    QByteArray restored = history::settingsVersionForRestore(name, bytes, now);
    if (history::holdsPassword(name)) {
        // Where no file holds a password any more (the current one missing, or damaged past
        // reading), the installation's initial password takes its place, as at a first run:
        // never an empty one, which would let anybody in.
        const std::optional<QString> password = store::storedPassword(restored);
        if (!password || password->isEmpty())
            restored = store::withPassword(restored, store::password::hash(access.installation().initialPassword));
    }
    // Must stay in scope until the write below is done, since the cause applies to saves made
    // during its lifetime.
    const base::ScopedSaveCause cause(QStringLiteral("Ripristino versione %1").arg(number));
    base::writeFileAtomically(path, restored, store::dataFileAccess(name));
}

QString restoredVersionMessage(int number, const QString& name)
{
    return QStringLiteral("Ripristinata la versione %1 di %2.").arg(number).arg(name);
}

} // namespace app
