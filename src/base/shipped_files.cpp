/*
 * Fills a program folder from the installation folder: it creates the target, lists the source
 * files that match the shipped patterns, and copies those whose names the target lacks. Each file
 * is read whole before the atomic write. An error stops the run but keeps the copies already made,
 * so a later call skips them and carries on with the rest.
 */
#include "base/shipped_files.h"

#include <QDir>
#include <QFile>

#include "base/error.h"
#include "base/safe_file.h"

namespace base {

QStringList shippedFilePatterns()
{
    return {QStringLiteral("*.vts"),          QStringLiteral("ISTITUZ.DAT"),
            QStringLiteral("Iu.dat"),         QStringLiteral("*.frf"),
            QStringLiteral("*.hlp"),          QStringLiteral("Circolare_*.pdf"),
            QStringLiteral("ListaIstituzioni.xlsx")};
}

QStringList layOutProgramFolder(const ProgramFolder& folder)
{
    const QDir target(folder.dir());
    if (!QDir().mkpath(folder.dir()))
        throw Error(QStringLiteral("Impossibile creare la cartella ") + folder.dir());
    const QDir source(folder.installDir());
    QStringList copied;
    // When the program runs from its installation folder there is nothing to lay out, and the list
    // comes back empty.
    if (source.absolutePath() == target.absolutePath())
        return copied;
    // Sorting by name makes the order of the copies, and of the returned list, predictable.
    const QStringList names = source.entryList(shippedFilePatterns(), QDir::Files, QDir::Name);
    for (const QString& name : names) {
        if (target.exists(name))
            continue;
        QFile file(source.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            throw Error(QStringLiteral("Impossibile copiare il file ") + name + QStringLiteral(" in ") +
                        folder.dir());
        const QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError)
            throw Error(QStringLiteral("Impossibile copiare il file ") + name + QStringLiteral(" in ") +
                        folder.dir());
        // A new file of the entity's own (writable, whatever the installation's copy is);
        // a copy cut short by a full disk never takes the name.
        writeFileAtomically(target.filePath(name), bytes);
        copied << name;
    }
    return copied;
}

} // namespace base
