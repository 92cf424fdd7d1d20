#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace base {

/// Writes a ZIP archive of bare file names. Nothing reaches the archive path until
/// commit(), which writes a temporary file beside it and renames it into place, so a
/// failure never leaves half an archive (an existing archive of the same name is
/// replaced only by a complete one).
class ZipWriter
{
public:
    /// `level`: 1 fastest .. 9 smallest.
    ZipWriter(QString archivePath, int level);

    /// Stores the bytes of a file under a bare name. Throws base::Error when the file
    /// cannot be read.
    void addFile(const QString& name, const QString& sourcePath);
    void addData(const QString& name, const QByteArray& data);

    /// Writes the archive; returns the number of entries stored. Throws base::Error.
    int commit();

    const QStringList& names() const { return m_names; }

private:
    QString m_path;
    int m_level;
    QStringList m_names;
    QList<QByteArray> m_data;
};

/// One entry read back from an archive.
struct ZipEntryData
{
    QString name;
    QByteArray data;
};

/// Reads every entry of an archive; entries larger than `maxEntrySize` bytes, or an
/// archive that is damaged, raise base::Error.
QList<ZipEntryData> readZip(const QString& archivePath, qint64 maxEntrySize = 256LL * 1024 * 1024);

} // namespace base
