#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "base/program_folder.h"

namespace app {

/// The staging folder and journal of one archive restore, and the recovery of a restore
/// that was cut short.
///
/// A restore writes every file into a staging folder `.ripristino-XXXXXX` (owner-only)
/// inside the program folder and checks it there. Only then the journal is written and
/// synced: it lists the files and, for each, whether a file of the program folder is
/// replaced. Each replaced file is then moved aside into the staging folder's
/// `precedenti` sub-folder and the new one moved into its place. Until the journal exists
/// nothing in the program folder has changed; once it exists, the journal and the three
/// places a file can be in (staged, in place, aside) tell at any moment how to finish the
/// restore or to undo it whole.
class RestoreJournal
{
public:
    /// Creates the staging folder. Throws base::Error.
    explicit RestoreJournal(const base::ProgramFolder& folder);
    /// Removes the staging folder, unless the program folder may still need its files
    /// (a failed undo): the next start then finishes the work.
    ~RestoreJournal();
    RestoreJournal(const RestoreJournal&) = delete;
    RestoreJournal& operator=(const RestoreJournal&) = delete;

    const QString& stagingDir() const { return m_staging; }
    /// Where the file `name` is written before it is moved into the program folder.
    QString stagedPath(const QString& name) const;

    /// Puts the staged files `names` (bare names, all written and checked) in place of the
    /// program folder's ones: journal, then the moves, then the staging folder removed. On
    /// a failure every file is put back as it was and base::Error tells which file could
    /// not be moved. `afterStep`, when set, runs after the journal is written and after
    /// every move (tests stop the process there).
    void replace(const QStringList& names, const std::function<void()>& afterStep = {});

    /// At the start of a program, before anything reads the program folder: every restore
    /// left unfinished is completed when all its files were staged and checked, or else
    /// undone; then its staging folder is removed, and so are temporary files that a
    /// killed write left behind. Returns a note for the user for each restore dealt with.
    /// Throws base::Error when a restore can be neither completed nor undone (the staging
    /// folder is then kept).
    static QStringList recover(const base::ProgramFolder& folder);

    static QString journalFileName() { return QStringLiteral("ripristino.journal"); }
    static QString asideFolderName() { return QStringLiteral("precedenti"); }

private:
    base::ProgramFolder m_folder;
    QString m_staging;
    bool m_keep = false;
};

} // namespace app
