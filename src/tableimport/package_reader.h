#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

#include "base/zip_archive.h"

class QXmlStreamReader;

namespace tableimport {

/// The refusal of a spreadsheet file: "Il file <path> <what>".
[[noreturn]] void refuseSheetFile(const QString &path, const QString &what);
/// The refusal of a package that cannot be read as a workbook.
[[noreturn]] void refuseDamagedSheetFile(const QString &path);

/// The parts of a ZIP package (an .xlsx or .ods workbook), each inflated only when asked
/// for and streamed in pieces, all of them together within `maxInflated` bytes. The caps
/// are those of the archive reader: the declared size of a part is weighed against what
/// is left before a byte of it is inflated, and a part never yields more than it declares.
class PackageReader
{
public:
    /// Opens the package and reads its directory. Throws base::Error (the file named) when
    /// it is no readable ZIP archive.
    PackageReader(const QString &path, qint64 maxInflated);

    const QString &path() const { return m_path; }

    /// The entry of a part ("xl/workbook.xml"): its exact name, else the same name in other
    /// case (part names do not depend on case).
    std::optional<int> find(const QString &partName) const;

    /// Streams a part to `sink` in pieces. Throws base::Error naming the file when the part
    /// would pass the cap on what is inflated, or is damaged; what `sink` throws passes.
    void read(int index, const std::function<void(const char *data, qint64 size)> &sink);
    /// A small part whole (a mimetype, a manifest).
    QByteArray readAll(int index);

    /// What `onToken` says after each token of an XML part.
    enum class Next { Continue, Stop };
    /// Streams an XML part through a QXmlStreamReader: `onToken` sees each token as it is
    /// read, and may stop the reading (the rest of the part is then never inflated). XML
    /// that is not well formed, or ends too early, refuses the file as damaged.
    void readXml(int index, const std::function<Next(const QXmlStreamReader &)> &onToken);

    /// Refuses the file as larger than the cap once inflated: for a reader whose part
    /// unfolds into more than its bytes (repeated cells, runs of blanks).
    [[noreturn]] void refuseTooLarge() const;
    qint64 cap() const { return m_max; }

private:
    QString m_path;
    qint64 m_max;
    qint64 m_left;
    base::ZipReader m_zip;
};

} // namespace tableimport
