#pragma once

#include <QStringList>

namespace batch {

/// The program folders named by a batch's arguments. An argument is either a program
/// folder (it holds Ente.ini or table files) or a folder whose sub-folders are program
/// folders. Folders named twice, even by different paths, are listed once.
struct EntityFolders
{
    QStringList folders; // absolute canonical paths, in the order of the arguments
    /// An argument that names no program folder (missing, unreadable, not a folder,
    /// holding none), with the Italian reason.
    struct Problem
    {
        QString argument;
        QString reason;
    };
    QList<Problem> problems;
};

EntityFolders findEntityFolders(const QStringList& arguments);

/// Whether a folder holds an entity's files: Ente.ini or at least one table workbook.
bool isProgramFolder(const QString& dir);

} // namespace batch
