#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <memory>
#include <optional>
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
/// The history never holds the password hash: Ente.ini is kept without its PASSWORD entry
/// (withoutPassword()), and a history whose older versions still hold one has them
/// rewritten without it once, at its first opening by this program. The file and its
/// -wal and -shm files are created, and tightened when found otherwise, with the access
/// store::dataFileAccess() gives the file's name (the owner's alone for "Storico.db").
///
/// A file that is not a history of this program (damaged, not SQLite, another schema) is
/// moved aside under a new name, never deleted, and a new history is started. Its header
/// and schema are looked at every opening; its structure is checked at the first opening
/// of the file in a process only, and only where every recording reads (the versions and
/// the index of the contents); the rest of the file, most of it, is checked as it is read:
/// a damage met while recording also moves the file aside and starts a new history. Every
/// other failure (a lock held too long, a full disk) throws base::Error.
class HistoryStore
{
public:
    static QString fileName();

    /// What the store is opened for. `Read` (a command that only reads the folder) changes
    /// nothing of the file: no creation, no moving aside, no clean-up of old passwords, no
    /// change of its access; a file that is missing or not a history of this program throws
    /// base::Error, and record() and thin() are not to be called.
    enum class Use { Record, Read };

    explicit HistoryStore(const QString& path, Use use = Use::Record);
    /// A store whose file was deleted or replaced empties its write-ahead log into the old
    /// file before it closes, so that the log never reaches the file now at the path.
    ~HistoryStore();
    HistoryStore(const HistoryStore&) = delete;
    HistoryStore& operator=(const HistoryStore&) = delete;

    /// Where a damaged history was last moved, on opening or while recording; empty when
    /// none was.
    const QString& movedAside() const { return m_movedAside; }

    /// Whether the file at the store's path is no longer the one it opened: deleted, or
    /// replaced by another file (compared by the file's identity, its inode where the system
    /// has one). A version recorded now would go into a file nobody reads any more: the
    /// caller opens a new store on the path.
    bool replaced() const;

    /// How many times this process has checked the structure of a history file: once per
    /// file (its path and identity), at the first opening of it that finds it existing.
    static int structureChecks();

    /// Adds a version of `file` (a bare file name, letter case ignored), stored as
    /// withoutPassword() gives it. Returns false and adds nothing when those bytes equal
    /// the file's newest version.
    bool record(const QString& file, const QByteArray& bytes, const QString& cause, const QString& user,
                const QDateTime& at);
    /// The versions of `file`, oldest first.
    std::vector<Version> versions(const QString& file) const;
    /// The bytes of version `number` of `file` (Ente.ini without its password, whatever an
    /// older history holds). Throws base::Error when there is no such
    /// version or its stored content does not read back whole.
    QByteArray content(const QString& file, int number) const;
    /// Removes the versions `retention` no longer keeps at `now`, and contents no version
    /// uses. Returns how many versions went (none when a damage met moved the file aside).
    int thin(const QDateTime& now, const Retention& retention);

private:
    struct Prepared;

    void open();
    void openForReading();
    void openAnew();
    void close() noexcept;
    void restartAfterDamage();
    void createOrCheck();
    void checkStructure();
    void dropStoredPasswords();
    void useWriteAheadLog();
    void moveAside();
    int removeOldVersions(const QDateTime& now, const Retention& retention);
    bool addVersion(const QString& file, const QByteArray& bytes, const QString& cause, const QString& user,
                    const QDateTime& at);
    /// The content `id` read back whole and checked against its digest; nothing when it
    /// does not read back so.
    std::optional<QByteArray> storedContent(qint64 id) const;
    QByteArray wholeContent(qint64 id) const;
    Prepared& prepared();

    QString m_path;
    Use m_use = Use::Record;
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
