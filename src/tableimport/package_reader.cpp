/*
 * Opens a ZIP package and streams its parts, turning archive and XML errors into refusals that
 * name the file. read() does the work: readAll() joins its pieces, and readXml() feeds them to an
 * incremental parser. All reads draw on one budget, m_left, which is never refilled, so reading a
 * part twice charges it twice.
 */
#include "tableimport/package_reader.h"

#include <QDir>
#include <QXmlStreamReader>
#include <exception>

#include "base/error.h"

namespace tableimport {

namespace {

base::ZipReader openPackage(const QString &path)
{
    // A function of its own, so that the constructor's initializer list can build m_zip from it
    // and still have the error translated.
    try {
        return base::ZipReader(path);
    } catch (const base::Error &) {
        refuseDamagedSheetFile(path);
    }
}

/// Thrown through the archive reader to stop inflating a part whose reader has what it
/// needs.
struct StopReading
{
};

} // namespace

void refuseSheetFile(const QString &path, const QString &what)
{
    // The two-argument arg() replaces both places in one pass, so a "%2" inside the path is left
    // alone.
    throw base::Error(QStringLiteral("Il file %1 %2").arg(QDir::toNativeSeparators(path), what));
}

void refuseDamagedSheetFile(const QString &path)
{
    refuseSheetFile(path,
                    QStringLiteral("non si può leggere: il foglio di calcolo è danneggiato o incompleto."));
}

PackageReader::PackageReader(const QString &path, qint64 maxInflated)
    : m_path(path)
    , m_max(maxInflated)
    , m_left(maxInflated)
    , m_zip(openPackage(path))
{
}

std::optional<int> PackageReader::find(const QString &partName) const
{
    // The exact name is sought through all entries first, so it wins over an earlier entry that
    // differs only in case.
    const QList<base::ZipEntryInfo> &entries = m_zip.entries();
    for (int i = 0; i < entries.size(); ++i) {
        if (entries[i].name == partName)
            return i;
    }
    for (int i = 0; i < entries.size(); ++i) {
        if (entries[i].name.compare(partName, Qt::CaseInsensitive) == 0)
            return i;
    }
    return std::nullopt;
}

void PackageReader::read(int index, const std::function<void(const char *, qint64)> &sink)
{
    const base::ZipEntryInfo &entry = m_zip.entries().at(index);
    if (entry.size > m_left)
        refuseTooLarge();
    // The full declared size is charged, even if the sink stops early.
    m_left -= entry.size;
    std::exception_ptr fromSink;
    try {
        m_zip.extract(index, [&](const char *data, qint64 size) {
            try {
                sink(data, size);
            } catch (...) {
                // Marks the error as the sink's own, so that a base::Error from it, such as
                // refuseTooLarge(), is not reported below as damage.
                fromSink = std::current_exception();
                throw;
            }
        });
    } catch (const base::Error &) {
        if (fromSink)
            throw;
        refuseDamagedSheetFile(m_path);
    }
}

void PackageReader::refuseTooLarge() const
{
    refuseSheetFile(m_path,
                    QStringLiteral("è troppo grande: le parti del foglio di calcolo da leggere, estratte, "
                                   "supererebbero %1 MB. Una tabella esportata è molto più piccola: "
                                   "controllare di aver scelto il file giusto.")
                        .arg(m_max / (1024 * 1024)));
}

QByteArray PackageReader::readAll(int index)
{
    QByteArray bytes;
    read(index, [&bytes](const char *data, qint64 size) { bytes.append(data, size); });
    return bytes;
}

void PackageReader::readXml(int index, const std::function<Next(const QXmlStreamReader &)> &onToken)
{
    QXmlStreamReader xml;
    bool ended = false;
    // Reads every token the data given so far holds.
    const auto drain = [&] {
        while (!ended) {
            const QXmlStreamReader::TokenType token = xml.readNext();
            if (token == QXmlStreamReader::Invalid) {
                // Here this error only means the data so far is used up; the parser resumes after
                // the next addData().
                if (xml.error() == QXmlStreamReader::PrematureEndOfDocumentError)
                    return;
                refuseDamagedSheetFile(m_path);
            }
            if (onToken(xml) == Next::Stop || token == QXmlStreamReader::EndDocument)
                ended = true;
        }
    };
    try {
        read(index, [&](const char *data, qint64 size) {
            xml.addData(QByteArray(data, static_cast<qsizetype>(size)));
            drain();
            // StopReading is no base::Error, so it passes through read() untouched and ends the
            // inflating.
            if (ended)
                throw StopReading{};
        });
    } catch (const StopReading &) {
        return;
    }
    // Covers a part that yielded no pieces; one that ends before its document does is refused.
    drain();
    if (!ended)
        refuseDamagedSheetFile(m_path);
}

} // namespace tableimport
