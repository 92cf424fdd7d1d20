#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "base/safe_file.h"

struct zip;

namespace base {

class DeflateAhead;

/// Writes a ZIP archive of bare file names. Nothing reaches the archive path until
/// commit(), which lets libzip write a temporary file beside it and puts that in place as
/// base::SafeFile does (synced, renamed, folder synced), so a failure or a full disk never
/// leaves half an archive (an existing archive of the same name is replaced only by a
/// complete one).
class ZipWriter
{
public:
    /// `level`: 1 fastest .. 9 smallest. `access`: who may read the archive.
    ZipWriter(QString archivePath, int level, FileAccess access = FileAccess::Shared);

    /// Stores the bytes of a file under a bare name. Throws base::Error when the file
    /// cannot be read.
    void addFile(const QString& name, const QString& sourcePath);
    void addData(const QString& name, const QByteArray& data);

    /// Entries whose bytes `ahead` has compressed already are taken from it. It must live
    /// until commit() returns.
    void setAhead(const DeflateAhead* ahead) { m_ahead = ahead; }

    /// Writes the archive; returns the number of entries stored. Throws base::Error.
    int commit();

    const QStringList& names() const { return m_names; }

private:
    QString m_path;
    int m_level;
    FileAccess m_access;
    QStringList m_names;
    QList<QByteArray> m_data;
    const DeflateAhead* m_ahead = nullptr;
};

/// What the central directory of an archive says about one entry.
struct ZipEntryInfo
{
    QString name;
    qint64 size = 0;           // uncompressed, as declared
    qint64 compressedSize = 0; // as declared
    quint32 crc = 0;
};

/// Reads an archive entry by entry without holding an entry in memory: the names and
/// declared sizes first, so a caller can refuse an archive before inflating anything, then
/// each entry streamed in pieces. Every extracted entry is checked against its declared
/// size and CRC; a mismatch raises base::Error and the caller drops what it received.
class ZipReader
{
public:
    /// Opens the archive and reads its central directory. Throws base::Error when the
    /// archive is missing or damaged.
    explicit ZipReader(const QString& archivePath);
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    const QList<ZipEntryInfo>& entries() const { return m_entries; }

    /// Streams entry `index` to `sink` in pieces of at most 64 KiB. Throws base::Error (the
    /// entry named) when the entry cannot be inflated, yields more or fewer bytes than
    /// declared, or fails its CRC check; an exception thrown by `sink` passes through.
    void extract(int index, const std::function<void(const char* data, qint64 size)>& sink) const;

private:
    QString m_path;
    struct zip* m_archive = nullptr;
    QList<ZipEntryInfo> m_entries;
};

/// One entry read back from an archive.
struct ZipEntryData
{
    QString name;
    QByteArray data;
};

/// Reads every entry of an archive into memory, each checked as ZipReader::extract() does;
/// entries larger than `maxEntrySize` bytes, or an archive that is damaged, raise
/// base::Error.
QList<ZipEntryData> readZip(const QString& archivePath, qint64 maxEntrySize = 256LL * 1024 * 1024);

} // namespace base
