#include "batch/entity_folders.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include "store/entity_settings.h"

namespace batch {

bool isProgramFolder(const QString& dir)
{
    const QDir d(dir);
    if (QFileInfo(d.filePath(store::entitySettingsFileName())).isFile())
        return true;
    return !d.entryList({QStringLiteral("*.vts")}, QDir::Files).isEmpty();
}

EntityFolders findEntityFolders(const QStringList& arguments)
{
    EntityFolders found;
    QSet<QString> seen;
    const auto add = [&found, &seen](const QString& dir) {
        const QString canonical = QFileInfo(dir).canonicalFilePath();
        if (!canonical.isEmpty() && !seen.contains(canonical)) {
            seen.insert(canonical);
            found.folders << canonical;
        }
    };
    for (const QString& argument : arguments) {
        const QFileInfo info(argument);
        const QString shown = QDir::toNativeSeparators(argument);
        if (!info.exists()) {
            found.problems.append({argument, QStringLiteral("La cartella %1 non esiste.").arg(shown)});
            continue;
        }
        if (!info.isDir()) {
            found.problems.append({argument, QStringLiteral("%1 non è una cartella.").arg(shown)});
            continue;
        }
        if (!info.isReadable() || !info.isExecutable()) {
            found.problems.append({argument, QStringLiteral("La cartella %1 non si può leggere.").arg(shown)});
            continue;
        }
        if (isProgramFolder(argument)) {
            add(argument);
            continue;
        }
        const QDir parent(argument);
        const QStringList subs = parent.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        bool any = false;
        for (const QString& sub : subs) {
            const QString dir = parent.filePath(sub);
            const QFileInfo subInfo(dir);
            if (!subInfo.isReadable() || !subInfo.isExecutable()) {
                // It may well be an entity: say so rather than pass it over.
                any = true;
                found.problems.append({dir, QStringLiteral("La cartella %1 non si può leggere.")
                                                .arg(QDir::toNativeSeparators(dir))});
                continue;
            }
            if (isProgramFolder(dir)) {
                any = true;
                add(dir);
            }
        }
        if (!any)
            found.problems.append(
                {argument, QStringLiteral("La cartella %1 non è una cartella del programma e non ne contiene.")
                               .arg(shown)});
    }
    return found;
}

} // namespace batch
