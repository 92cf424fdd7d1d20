/*
 * Feeds a transmission file, or those inside a ZIP archive, to a FileReader in pieces and returns
 * the Inspection the reader fills. Only inspectPath() looks for an archive, by the first bytes;
 * inspectBytes() and inspectDevice() take their input as text. A reader must get finish() after
 * its last bytes, since one dropped earlier adds nothing, and closeFindings() comes last to tell
 * how many findings were not listed. The rest works on finished inspections: values without
 * padding, record keys, descriptions, and the comparison of two inspections.
 */
#include "inspect/transmission_inspector.h"

#include <algorithm>
#include <map>
#include <memory>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "base/error.h"
#include "base/italian.h"
#include "base/zip_archive.h"
#include "inspect/file_reader.h"

namespace inspect {

using namespace transmit;
using detail::FileReader;
using detail::allDigits;
using detail::isDecimal;
using detail::kindName;
using detail::quoted;

namespace {

/// Bytes read from a file at a time.
constexpr qint64 PIECE_SIZE = 64 * 1024;

// ---- archives -----------------------------------------------------------------------------

bool unsafeEntryName(const QString& name)
{
    // Only a bare file name passes. Both kinds of slash and the colon are refused whatever the
    // platform, and so are "." and "..", which name directories.
    if (name.isEmpty() || name.contains(u'/') || name.contains(u'\\') || name.contains(u':') || name == u"." ||
        name == u"..")
        return true;
    return std::any_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x20; });
}

bool expectedEntry(const QString& name)
{
    // The pattern is anchored at both ends, so "Pi2.dat.bak" does not match. Being static, it is
    // built on the first call only.
    static const QRegularExpression pattern(
        QStringLiteral("^(Export_.*\\.txt|t.*\\.vts|.*\\.ini|Pi2\\.dat|Pi2\\.idx|Pi3\\.dat|Pi3\\.idx)$"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern.match(name).hasMatch();
}

// These are the names of the pattern's first alternative, the only entries whose content is read;
// the other expected ones are just listed.
bool transmissionEntry(const QString& name)
{
    return name.startsWith(QStringLiteral("Export_"), Qt::CaseInsensitive) &&
           name.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive);
}

// Sorts each entry in turn: a name with a path, a foreign file, an expected file that is only
// listed, or a transmission file to read. A faulty entry leaves a finding and the loop goes on
// with the next; an error outside the extraction of an entry, such as an archive that does not
// open, ends the whole inspection with one finding.
void inspectArchive(const QString& name, const QString& path, const InspectOptions& options, Inspection& out)
{
    auto finding = [&](const QString& text) { detail::addFinding(out, Finding{name, 0, {}, {}, {}, text}); };
    try {
        base::ZipReader zip(path);
        int transmissionFiles = 0;
        for (int i = 0; i < zip.entries().size(); ++i) {
            const base::ZipEntryInfo& entry = zip.entries().at(i);
            if (unsafeEntryName(entry.name)) {
                finding(QStringLiteral("L'archivio contiene la voce %1 con un percorso: sono ammessi solo nomi di file.")
                            .arg(quoted(entry.name)));
                continue;
            }
            if (!expectedEntry(entry.name)) {
                finding(QStringLiteral("L'archivio contiene il file estraneo %1.").arg(quoted(entry.name)));
                continue;
            }
            if (!transmissionEntry(entry.name)) {
                out.otherEntries << entry.name;
                continue;
            }
            // Counted before the size check, so that an archive whose only transmission file is
            // too large is not also reported as having none.
            ++transmissionFiles;
            // The size listed in the archive is tested first, which spares inflating the entry.
            // The bytes are counted again during extraction, because the listed size need not be
            // the real one.
            if (entry.size > options.maxFileSize) {
                finding(QStringLiteral("Il file %1 dell'archivio è troppo grande (%2 byte).").arg(quoted(entry.name)).arg(entry.size));
                continue;
            }
            // The entry is read as it is inflated; one that turns out damaged or too large
            // leaves only its finding.
            FileReader reader(entry.name, options, out);
            qint64 read = 0;
            try {
                zip.extract(i, [&](const char* bytes, qint64 size) {
                    // Tested before the piece reaches the reader: with a limit of 100, 90 bytes
                    // read and a piece of 20, 110 is over and the throw ends the extraction. The
                    // handler below then skips finish(), so nothing of the entry joins the
                    // inspection.
                    if (read + size > options.maxFileSize)
                        throw base::Error(QStringLiteral("Il file %1 dell'archivio è troppo grande.").arg(quoted(entry.name)));
                    read += size;
                    reader.add(QByteArrayView(bytes, size));
                });
            } catch (const base::Error& e) {
                finding(e.userText());
                continue;
            }
            reader.finish();
        }
        if (transmissionFiles == 0)
            finding(QStringLiteral("L'archivio non contiene file di trasmissione (Export_....txt)."));
    } catch (const base::Error& e) {
        finding(QStringLiteral("L'archivio non si può leggere: ") + e.userText());
    }
}

/// Reads a text file from `device` into `out`; false, with nothing added, when the device
/// yields more than the largest file read.
bool readDevice(const QString& name, QIODevice& device, const InspectOptions& options, Inspection& out)
{
    FileReader reader(name, options, out);
    QByteArray piece(PIECE_SIZE, Qt::Uninitialized);
    qint64 total = 0;
    // Reading stops as soon as the reader knows the file is not text; finish() still runs so that
    // this is reported.
    while (!reader.done()) {
        const qint64 read = device.read(piece.data(), piece.size());
        if (read <= 0)
            break;
        total += read;
        // A file of exactly the largest size is accepted. Returning before finish() is what leaves
        // the inspection untouched.
        if (total > options.maxFileSize)
            return false;
        reader.add(QByteArrayView(piece.constData(), read));
    }
    reader.finish();
    return true;
}

/// The closing finding of an inspection that found more than it lists.
void closeFindings(const QString& name, Inspection& out)
{
    if (out.unlistedFindings == 0)
        return;
    const QString text =
        out.unlistedFindings == 1
            ? QStringLiteral("Un altro problema riscontrato non è elencato: l'elenco si ferma ai primi %1.")
                  .arg(MAX_LISTED_FINDINGS)
            : QStringLiteral("Altri %1 problemi riscontrati non sono elencati: l'elenco si ferma ai primi %2.")
                  .arg(base::formatItalianNumber(static_cast<double>(out.unlistedFindings), 0, true))
                  .arg(MAX_LISTED_FINDINGS);
    // Added directly, because addFinding() would only count it now that the list is full. The list
    // can therefore hold one finding more than MAX_LISTED_FINDINGS.
    out.findings.push_back(Finding{name, 0, {}, {}, {}, text});
}

// A ZIP archive normally starts with the header of its first entry, PK 03 04. One without entries
// starts with its end record, PK 05 06, and must also count as an archive.
bool looksLikeZip(const QByteArray& head)
{
    return head.startsWith("PK\x03\x04") || head.startsWith("PK\x05\x06");
}

/// A file that grew past the largest size read while it was read, or a device that
/// yields more.
Finding tooLarge(const QString& name, const InspectOptions& options)
{
    return Finding{name, 0, {}, {}, {}, QStringLiteral("Il file è troppo grande (più di %1 byte).").arg(options.maxFileSize)};
}


} // namespace

Inspection inspectPath(const QString& path, const InspectOptions& options)
{
    Inspection out;
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        out.findings.push_back(Finding{name, 0, {}, {}, {}, QStringLiteral("Il file non si può aprire: ") + file.errorString()});
        return out;
    }
    if (file.size() > options.maxFileSize) {
        out.findings.push_back(Finding{name, 0, {}, {}, {}, QStringLiteral("Il file è troppo grande (%1 byte).").arg(file.size())});
        return out;
    }
    // Peeking leaves the read position at the start, so readDevice() still gets these four bytes.
    const QByteArray head = file.peek(4);
    if (looksLikeZip(head)) {
        file.close();
        inspectArchive(name, path, options, out);
    } else if (!readDevice(name, file, options, out)) {
        out.findings.push_back(tooLarge(name, options));
    }
    closeFindings(name, out);
    return out;
}

Inspection inspectBytes(const QString& name, const QByteArray& bytes, const InspectOptions& options)
{
    Inspection out;
    if (bytes.size() > options.maxFileSize) {
        out.findings.push_back(Finding{name, 0, {}, {}, {}, QStringLiteral("Il file è troppo grande (%1 byte).").arg(bytes.size())});
        return out;
    }
    FileReader reader(name, options, out);
    reader.add(bytes);
    reader.finish();
    closeFindings(name, out);
    return out;
}

Inspection inspectDevice(const QString& name, QIODevice& device, const InspectOptions& options)
{
    Inspection out;
    if (!readDevice(name, device, options, out))
        out.findings.push_back(tooLarge(name, options));
    closeFindings(name, out);
    return out;
}

// Gives one number for each kept header, in file order; a section with two headers appears twice.
std::vector<int> ParsedFile::sections() const
{
    std::vector<int> out;
    for (const ParsedRecord& r : records) {
        if (r.type == u"T" && r.section > 0)
            out.push_back(r.section);
    }
    return out;
}

// ---- values, keys, descriptions -------------------------------------------------------------

QString ParsedField::value() const
{
    // Padding is removed only from text that has the form of its kind. A faulty number or decimal
    // comes back as it was read, so that the report shows what is in the file.
    switch (kind) {
    case FieldKind::Number: {
        if (!allDigits(raw))
            return raw;
        QString v = raw;
        // The last digit is kept even when it is zero: "0012" gives "12" and "000" gives "0".
        while (v.size() > 1 && v.startsWith(u'0'))
            v.remove(0, 1);
        return v;
    }
    case FieldKind::Decimal: {
        if (!isDecimal(raw))
            return raw;
        QString v = raw;
        // Four characters are one digit, the comma and two decimals, so a digit stays before the
        // comma: "025,50" gives "25,50" and "000,50" gives "0,50".
        while (v.size() > 4 && v.startsWith(u'0'))
            v.remove(0, 1);
        return v;
    }
    case FieldKind::Text: {
        QString v = raw;
        // Only blanks at the end are padding; those at the start stay in the value.
        while (v.endsWith(u' '))
            v.chop(1);
        return v;
    }
    default:
        return raw;
    }
}

// Returns the first match, or null when there is none; without an item it finds only fields
// outside any item. The pointer goes into this record's own fields and lasts no longer than they
// do.
const ParsedField* ParsedRecord::field(const QString& name, const QString& item) const
{
    for (const ParsedField& f : fields) {
        if (f.name == name && f.item == item)
            return &f;
    }
    return nullptr;
}

// Tells apart records of one type, and diffInspections() pairs them by it. The parts are the
// characters read, trimmed of blanks but with their zeros, and a missing field counts as empty.
// The slashes keep parts of varying length distinct: without them row 1, column 23 and row 12,
// column 3 would both end in 123.
QString ParsedRecord::key() const
{
    auto raw = [this](const char* name) {
        const ParsedField* f = field(QString::fromLatin1(name));
        return f ? f->raw.trimmed() : QString();
    };
    if (type == u"T")
        return QString::number(section);
    if (type == u"D43MNF" || type == u"D43MND")
        return raw("Sezione") + raw("Voce");
    if (type == u"D18")
        return raw("Area") + QLatin1Char('/') + raw("Numero riga") + QLatin1Char('/') + raw("Colonna");
    if (type == u"D19")
        return raw("Colonna") + QLatin1Char('/') + raw("Area") + QLatin1Char('/') + raw("Numero riga");
    if (type == u"D20")
        return raw("Primo codice") + raw("Secondo codice") + QLatin1Char('/') + raw("Numero riga");
    return raw("Codice riga");
}

// A setting takes precedence over a table. Without a column the table is named alone, even if a
// row is set; with a column the row is added when there is one, as in "Tab5 riga 14 colonna 3". An
// empty result means that no origin is known, and callers rely on it to leave the origin out.
QString describeSource(const FieldSource& source)
{
    if (!source.setting.isEmpty() && source.firstChar > 0)
        return QStringLiteral("impostazione %1 dal carattere %2").arg(source.setting).arg(source.firstChar);
    if (!source.setting.isEmpty())
        return QStringLiteral("impostazione ") + source.setting;
    if (source.table.isEmpty())
        return {};
    if (source.col == 0)
        return source.table;
    if (source.row == 0)
        return QStringLiteral("%1 colonna %2").arg(source.table).arg(source.col);
    return QStringLiteral("%1 riga %2 colonna %3").arg(source.table).arg(source.row).arg(source.col);
}

// The parts that are set are joined by commas before the text, as in "name, riga 12, D12, campo X:
// text". The origin appears only together with a field.
QString Finding::describe() const
{
    QStringList parts;
    parts << file;
    if (line > 0)
        parts << QStringLiteral("riga %1").arg(line);
    if (!record.isEmpty())
        parts << record;
    if (!field.isEmpty()) {
        QString f = QStringLiteral("campo ") + field;
        const QString from = describeSource(source);
        if (!from.isEmpty())
            f += QStringLiteral(" (") + from + QLatin1Char(')');
        parts << f;
    }
    return parts.join(QStringLiteral(", ")) + QStringLiteral(": ") + text;
}

// Both inspections are flattened to pairs of place and value, then matched by place and not by
// line, so a record inserted in one file does not make all the later ones differ. The result lists
// changed and removed fields in the old order, then the added ones in the new order, then the
// notes on records that were not kept.
std::vector<FieldDifference> diffInspections(const Inspection& oldOne, const Inspection& newOne)
{
    struct Entry
    {
        QString value;
        FieldSource source;
        int line;
    };
    const auto flatten = [](const Inspection& in) {
        std::vector<std::pair<QString, Entry>> out;
        std::map<QString, int> seen;
        for (const ParsedFile& file : in.files) {
            for (const ParsedRecord& r : file.records) {
                // The place starts with the kind of file and not its name, so that files with
                // different names can be compared.
                QString recordPlace = QStringLiteral("%1, sezione %2, %3").arg(kindName(file.kind)).arg(r.section).arg(r.type);
                const QString key = r.key();
                if (!key.isEmpty() && r.type != u"T")
                    recordPlace += QStringLiteral(" [%1]").arg(key);
                // Records with the same place are numbered from the second on, " #2", " #3", and
                // so pair up by order. If the first of two is removed, the second is compared with
                // it and " #2" is reported as missing.
                const int occurrence = seen[recordPlace]++;
                if (occurrence > 0)
                    recordPlace += QStringLiteral(" #%1").arg(occurrence + 1);
                for (const ParsedField& f : r.fields) {
                    if (f.kind == FieldKind::Filler)
                        continue;
                    QString place = recordPlace;
                    if (!f.item.isEmpty())
                        place += QStringLiteral(", voce ") + f.item;
                    place += QStringLiteral(", ") + f.name;
                    out.emplace_back(place, Entry{f.value(), f.source, r.line});
                }
            }
        }
        return out;
    };
    const auto a = flatten(oldOne);
    const auto b = flatten(newOne);
    std::map<QString, const Entry*> inB;
    // The maps point into the two flattened lists, which must outlive them unchanged. If a place
    // repeats, emplace() keeps its first entry.
    for (const auto& [place, e] : b)
        inB.emplace(place, &e);
    std::map<QString, const Entry*> inA;
    for (const auto& [place, e] : a)
        inA.emplace(place, &e);

    std::vector<FieldDifference> out;
    for (const auto& [place, e] : a) {
        const auto it = inB.find(place);
        if (it == inB.end())
            out.push_back(FieldDifference{ChangeKind::OnlyOld, place, e.value, {}, e.source, e.line, 0});
        else if (it->second->value != e.value)
            out.push_back(FieldDifference{ChangeKind::Changed, place, e.value, it->second->value,
                                          it->second->source.isEmpty() ? e.source : it->second->source, e.line,
                                          it->second->line});
    }
    for (const auto& [place, e] : b) {
        if (inA.find(place) == inA.end())
            out.push_back(FieldDifference{ChangeKind::OnlyNew, place, {}, e.value, e.source, 0, e.line});
    }
    // Records not kept cannot be compared: the comparison says so rather than finding
    // two files alike that may differ in them.
    const auto unkept = [](const Inspection& in, TransmissionFile kind) {
        qint64 records = 0;
        for (const ParsedFile& file : in.files) {
            if (file.kind == kind)
                records += file.unkeptRecords;
        }
        return records;
    };
    // The note is added even when both counts are equal, say 3 and 3, since equal numbers of
    // unkept records say nothing about their content.
    for (const TransmissionFile kind : {TransmissionFile::Account, TransmissionFile::Report}) {
        const qint64 oldRecords = unkept(oldOne, kind);
        const qint64 newRecords = unkept(newOne, kind);
        if (oldRecords > 0 || newRecords > 0)
            out.push_back(FieldDifference{ChangeKind::Changed,
                                          QStringLiteral("%1, record non confrontati oltre il limite").arg(kindName(kind)),
                                          QString::number(oldRecords), QString::number(newRecords), {}, 0, 0});
    }
    return out;
}

} // namespace inspect
