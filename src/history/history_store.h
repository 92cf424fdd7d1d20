#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <memory>
#include <vector>

namespace store {
class SqliteConnection;
}

namespace history {

class Deflater;

/// One kept version of a file.
struct Version
{
    int number = 0;       ///< 1 for the file's first version; never reused
    QDateTime savedAt;    ///< local time
    QString cause;        ///< "Salva", "Riporto da Tab 12", ...
    QString user;         ///< the login name of whoever saved
    qint64 size = 0;      ///< bytes of the file
};

/// How long versions are kept: every one of the last `allDays` days, then the last one of
/// each day up to `dailyDays` days back; older ones go. A file's newest version always stays.
struct Retention
{
    int allDays = 30;
    int dailyDays = 365;
};

/// The version history of the program folder's tables and settings files, a SQLite file
/// ("Storico.db") in WAL mode that several processes may write at once. Each content is
/// stored once, compressed, however many versions share it; a content close to the file's
/// previous one is stored as the lines that differ from it.
///
/// A file that is not a history of this program (damaged, not SQLite, another schema) is
/// moved aside under a new name, never deleted, and a new history is started. Every other
/// failure (a lock held too long, a full disk) throws base::Error.
class HistoryStore
{
public:
    static QString fileName() { return QStringLiteral("Storico.db"); }

    explicit HistoryStore(const QString& path);
    ~HistoryStore();
    HistoryStore(const HistoryStore&) = delete;
    HistoryStore& operator=(const HistoryStore&) = delete;

    /// Where a damaged history was moved on opening; empty when none was.
    const QString& movedAside() const { return m_movedAside; }

    /// Adds a version of `file` (a bare file name, letter case ignored). Returns false and
    /// adds nothing when `bytes` equal the file's newest version.
    bool record(const QString& file, const QByteArray& bytes, const QString& cause, const QString& user,
                const QDateTime& at);
    /// The versions of `file`, oldest first.
    std::vector<Version> versions(const QString& file) const;
    /// The bytes of version `number` of `file`. Throws base::Error when there is no such
    /// version or its stored content does not read back whole.
    QByteArray content(const QString& file, int number) const;
    /// Removes the versions `retention` no longer keeps at `now`, and contents no version
    /// uses. Returns how many versions went.
    int thin(const QDateTime& now, const Retention& retention);

private:
    struct Prepared;

    void open();
    void createOrCheck();
    void useWriteAheadLog();
    void moveAside();
    QByteArray wholeContent(qint64 id) const;
    Prepared& prepared();

    QString m_path;
    QString m_movedAside;
    std::unique_ptr<store::SqliteConnection> m_db;
    std::unique_ptr<Deflater> m_deflater;
    // Declared after the connection, so destroyed before it.
    std::unique_ptr<Prepared> m_prepared;
    // The last whole content read, which the next save of the same file is compared with.
    mutable qint64 m_cachedId = 0;
    mutable QByteArray m_cached;
};

} // namespace history
