#include "base/shipped_files.h"

#include <QDir>
#include <QFile>

#include "base/error.h"

namespace base {

QStringList shippedFilePatterns()
{
    return {QStringLiteral("*.vts"),          QStringLiteral("ISTITUZ.DAT"),
            QStringLiteral("Iu.dat"),         QStringLiteral("*.frf"),
            QStringLiteral("*.hlp"),          QStringLiteral("Circolare_*.pdf"),
            QStringLiteral("ListaIstituzioni.xls"), QStringLiteral("Installazione.ini")};
}

QStringList layOutProgramFolder(const ProgramFolder& folder)
{
    const QDir target(folder.dir());
    if (!QDir().mkpath(folder.dir()))
        throw Error(QStringLiteral("Impossibile creare la cartella ") + folder.dir());
    const QDir source(folder.installDir());
    QStringList copied;
    if (source.absolutePath() == target.absolutePath())
        return copied;
    const QStringList names = source.entryList(shippedFilePatterns(), QDir::Files, QDir::Name);
    for (const QString& name : names) {
        if (target.exists(name))
            continue;
        if (!QFile::copy(source.filePath(name), target.filePath(name)))
            throw Error(QStringLiteral("Impossibile copiare il file ") + name + QStringLiteral(" in ") +
                        folder.dir());
        // Shipped files may be read-only in the installation; the copy belongs to the entity.
        QFile::setPermissions(target.filePath(name),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        copied << name;
    }
    return copied;
}

} // namespace base
