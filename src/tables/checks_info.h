#pragma once

#include <QString>
#include <QStringList>

namespace tables {

/// What the window "Informazioni sui controlli del sistema" (`Tdlgspecifiche`) shows for
/// a table: a title and the lines of its text, one per line (an empty text is an empty
/// line).
struct ChecksInfo
{
    QString title;
    QStringList lines;
};

/// The information on the checks of the table with that tag. A table the system does not
/// check on its own has no lines; its title is then its tag.
ChecksInfo systemChecksInfo(const QString &tag);

} // namespace tables
