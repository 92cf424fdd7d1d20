/*
 * Checks a transmission file that arrives in pieces, and turns it into parsed records and
 * findings. add() cuts the bytes at each LF, scan() gathers the current line, endLine() decodes
 * it, and readLine() sends it to the four frame lines, the END test or readRecord(). The section,
 * its order, the IGOP code and the share sums carry over from one record to the next, so lines
 * must come in file order. After the last add(), finish() is to be called once: it runs the checks
 * that need the whole file, and publish() then moves the results into the shared Inspection.
 */
#include "inspect/file_reader.h"

#include <algorithm>
#include <array>
#include <cstring>

#include <QDate>
#include <QFileInfo>
#include <QRegularExpression>

#include "base/cp1252.h"
#include "base/error.h"
#include "transmit/header_records.h"

namespace inspect::detail {

QString kindName(TransmissionFile kind)
{
    return kind == TransmissionFile::Account ? QStringLiteral("conto") : QStringLiteral("relazione");
}

bool allDigits(const QString& text)
{
    // all_of() is true for an empty range, so empty text needs its own refusal. Only ASCII 0 to 9
    // count, not the digits of other scripts.
    if (text.isEmpty())
        return false;
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

bool isDecimal(const QString& text)
{
    // For "12,50" the size is 5 and the comma must be at index 2, leaving "12" and "50" to be all
    // digits. ",50" gives index 0 and shorter texts a negative one, and both are refused before
    // at() is reached. A sign or a thousands separator fails the digit test.
    const qsizetype comma = text.size() - 3;
    return comma > 0 && text.at(comma) == u',' && allDigits(text.left(comma)) && allDigits(text.mid(comma + 1));
}

QString quoted(const QString& text)
{
    // Works on a copy cut to 40 characters, with control characters replaced one for one, so that
    // a damaged line cannot flood or break up the message it is quoted in.
    QString shown = text;
    if (shown.size() > 40)
        shown = shown.left(40) + QStringLiteral("...");
    for (QChar& c : shown) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = u'?';
    }
    return QLatin1Char('"') + shown + QLatin1Char('"');
}


namespace {

/// Bytes of a line kept: more than the longest record, so that every field of a record is
/// read; a longer line is measured whole but not kept whole.
constexpr qsizetype MAX_KEPT_LINE = 8192;
/// Bytes decoded at a time to tell a UTF-8 file.
constexpr qsizetype MAX_DECODED = 64 * 1024;

/// Whether a byte reads as a blank in Windows-1252.
bool blankByte(unsigned char b)
{
    // Built once, on the first call, with the same decoder endLine() uses, so that the test on
    // bytes and the test on decoded text agree about what is blank.
    static const std::array<bool, 256> blank = [] {
        std::array<bool, 256> all{};
        for (int i = 0; i < 256; ++i) {
            const char c = static_cast<char>(i);
            all[static_cast<std::size_t>(i)] = base::decodeCp1252(QByteArrayView(&c, 1)).at(0).isSpace();
        }
        return all;
    }();
    return blank[b];
}

bool undefinedInCp1252(unsigned char b)
{
    // The five byte values to which Windows-1252 assigns no character.
    return b == 0x81 || b == 0x8d || b == 0x8f || b == 0x90 || b == 0x9d;
}

TransmissionFile kindByName(const QString& name)
{
    // Any other name counts as an account file for now; endLine() can still change the kind when
    // it meets the first record.
    return name.endsWith(QStringLiteral("_relazione.txt"), Qt::CaseInsensitive) ? TransmissionFile::Report
                                                                              : TransmissionFile::Account;
}

} // namespace

void addFinding(Inspection& out, Finding f)
{
    // Findings past the limit are only counted, so the total is the size of the list plus
    // unlistedFindings.
    if (out.findings.size() < MAX_LISTED_FINDINGS)
        out.findings.push_back(std::move(f));
    else
        ++out.unlistedFindings;
}

FileReader::FileReader(const QString& name, const InspectOptions& options, Inspection& out)
    : m_name(name)
    , m_options(options)
    , m_out(out)
    , m_books(options.workbooks)
{
    m_file.name = m_name;
    m_file.kind = kindByName(m_name);
}

void FileReader::add(QByteArrayView piece)
{
    if (m_notText || piece.isEmpty())
        return;
    m_bytes += piece.size();
    // Decoded a slice at a time, so that a file given whole is not decoded whole.
    for (qsizetype at = 0; m_validUtf8 && at < piece.size(); at += MAX_DECODED) {
        // The decoder keeps its state between calls, so a sequence split between two slices or two
        // pieces is not an error. Once the text has proved not to be UTF-8, the loop condition
        // stops all further decoding.
        const QString decoded = m_utf8(piece.sliced(at, std::min(MAX_DECODED, piece.size() - at)));
        m_validUtf8 = !m_utf8.hasError() && !decoded.contains(QChar::ReplacementCharacter);
    }
    const char* data = piece.data();
    const char* const end = data + piece.size();
    while (data < end && !m_notText) {
        const auto* newline = static_cast<const char*>(std::memchr(data, '\n', static_cast<std::size_t>(end - data)));
        // No LF left: the rest waits in m_line for the next piece. "AB" followed by "C\r\n"
        // therefore gives one line, not two.
        if (!newline) {
            scan(data, end - data);
            return;
        }
        scan(data, newline - data);
        // scan() may have just met a null byte and dropped everything read so far; ending the line
        // would start filling the results again.
        if (!m_notText)
            endLine(true);
        data = newline + 1;
    }
}

void FileReader::scan(const char* bytes, qsizetype size)
{
    // Space left in the kept part of the line. With 8190 bytes kept and 5 arriving, room is 2: two
    // bytes are appended and the other three only measured and tested.
    const qsizetype room = std::max<qsizetype>(0, MAX_KEPT_LINE - m_line.size());
    m_line.append(bytes, std::min(size, room));
    for (qsizetype i = 0; i < size; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b == 0) {
            notText();
            return;
        }
        // Counts every CR, the one of the line ending included; endLine() takes that one off.
        if (b == '\r')
            ++m_lineCRs;
        if (b >= 0x80) {
            m_highBytes = true;
            if (m_undefinedByte < 0 && undefinedInCp1252(b))
                m_undefinedByte = b;
        }
        // m_lineBlank speaks only for the bytes that are not kept. The kept ones are tested in
        // endLine() after decoding, and both answers are needed to call a line blank.
        if (i >= room && m_lineBlank && !blankByte(b))
            m_lineBlank = false;
    }
    // When a piece starts with the LF, size is 0 and the last byte, perhaps the CR of this line
    // ending, is the one remembered from the piece before. It must not be overwritten.
    if (size > 0)
        m_lastByte = bytes[size - 1];
    m_lineLength += size;
}

void FileReader::notText()
{
    // Nothing else is said of a file that is not text: what was read of it is dropped.
    m_notText = true;
    // A fresh ParsedFile loses its name and kind, so both are set again; the kind goes back to
    // what the name says.
    m_file = ParsedFile{};
    m_file.name = m_name;
    m_file.kind = kindByName(m_name);
    m_lastLineFinding.reset();
    m_lineEndFinding.reset();
    m_body = {};
    m_entity = {};
    m_pending.clear();
    m_line.clear();
    // Comes after the clearing above, which would otherwise remove this finding too.
    finding(0, QStringLiteral("Il file contiene caratteri nulli: non è un file di testo di trasmissione."));
}

void FileReader::endLine(bool terminated)
{
    const int line = ++m_lines;
    // Still includes the CR, so the limit of 801 used below admits a record of 800 characters
    // followed by its CR.
    const qsizetype rawLength = m_lineLength;
    qsizetype length = m_lineLength;
    qsizetype crs = m_lineCRs;
    // "ABC\r\n" arrives with length 4 and one CR, and leaves here with length 3 and none; a CR
    // still counted after this is inside the line. Only the first line-ending fault of the file is
    // held, so a file written with bare LFs gets one finding, not one per line.
    if (length > 0 && m_lastByte == '\r') {
        --length;
        --crs;
    } else if (terminated && !m_lineEndFinding) {
        m_lineEndFinding = Finding{m_name, line, {}, {}, {},
                                   QStringLiteral("La riga termina con LF senza CR: ogni riga deve terminare con CR LF.")};
    }
    if (crs > 0 && !m_lineEndFinding)
        m_lineEndFinding = Finding{m_name, line, {}, {}, {}, QStringLiteral("La riga contiene un CR isolato.")};

    // A report file is told by its name or by the length of its first record.
    if (line == 5 && rawLength <= 801 && m_line.startsWith('T'))
        m_file.kind = TransmissionFile::Report;
    // Only the kept bytes can be decoded, so a very long line gives a shortened text. The true
    // length is passed on separately for the length check.
    const QString text = base::decodeCp1252(QByteArrayView(m_line).first(std::min(length, m_line.size())));
    if (line == 2)
        m_nameBlank = m_lineBlank && text.trimmed().isEmpty();
    // The state of the line must be back to its start before the next scan(), or the next line
    // would inherit its length, CRs or blankness.
    m_line.clear();
    m_lineLength = 0;
    m_lineCRs = 0;
    m_lastByte = 0;
    m_lineBlank = true;
    readLine(text, length, line);
}

void FileReader::readLine(const QString& text, qsizetype length, int line)
{
    if (line <= 4) {
        m_file.frame << text;
        if (line == 4)
            checkFrame();
        return;
    }
    // After END, empty lines are tolerated and only the first line with content is reported; none
    // of them is read as a record.
    if (!m_file.ended) {
        if (text == u"END" && length == 3)
            m_file.ended = true;
        else
            readRecord(text, length, line);
    } else if (!m_afterEnd && length > 0) {
        finding(line, QStringLiteral("Dopo la riga \"END\" il file continua."));
        m_afterEnd = true;
    }
}

void FileReader::checkFrame()
{
    const QStringList& frame = m_file.frame;
    if (frame.at(0) != QLatin1String(FILE_VERSION_TEXT))
        finding(1, QStringLiteral("La prima riga è %1 invece di \"%2\": il file non è stato creato da questa versione "
                                  "del programma.")
                       .arg(quoted(frame.at(0)), QLatin1String(FILE_VERSION_TEXT)));
    if (m_nameBlank)
        finding(2, QStringLiteral("Manca il nome dell'ente (seconda riga)."));
    // Parsing as a date also refuses well-formed but impossible days such as 31/02.
    if (!QDate::fromString(frame.at(2), QStringLiteral("dd/MM/yyyy")).isValid())
        finding(3, QStringLiteral("La terza riga %1 non è una data gg/mm/aaaa.").arg(quoted(frame.at(2))));
    if (frame.at(3) != u"BEGIN")
        finding(4, QStringLiteral("La quarta riga è %1 invece di \"BEGIN\".").arg(quoted(frame.at(3))));
}

void FileReader::finish()
{
    if (m_notText) {
        publish();
        return;
    }
    if (m_bytes == 0) {
        finding(0, QStringLiteral("Il file è vuoto."));
        publish();
        return;
    }
    // Bytes are left that no LF has closed. The line is reported and then read like the others;
    // m_lines + 1 is the number endLine() is about to give it. Passing false avoids a second
    // finding about the missing CR.
    if (m_lineLength > 0) {
        m_lastLineFinding = Finding{m_name, m_lines + 1, {}, {}, {},
                                    QStringLiteral("L'ultima riga non termina con CR LF: il file è troncato.")};
        endLine(false);
    }
    // m_lines is also the index of the first missing frame line: with 2 lines read, entry 2, the
    // date, is named. The whole-file checks are skipped, as no record can have been read.
    if (m_lines < 4) {
        const QStringList frameNames = {QStringLiteral("versione"), QStringLiteral("nome dell'ente"),
                                        QStringLiteral("data"), QStringLiteral("BEGIN")};
        finding(0, QStringLiteral("Il file è troncato: manca la riga di cornice \"%1\".").arg(frameNames[m_lines]));
        publish();
        return;
    }
    if (!m_file.ended)
        finding(0, QStringLiteral("Manca la riga \"END\": il file è troncato o la sua creazione si è interrotta."));
    // Adds findings of its own, so it has to come before publish(), which moves them out.
    checkWholeFile();
    publish();
}

void FileReader::publish()
{
    // A file of plain ASCII bytes reads the same in both encodings, so only a byte from 0x80 up
    // makes the question worth asking.
    if (m_highBytes && !m_notText) {
        // A text whose accented letters are UTF-8 sequences was not written by this
        // program: the transmission files are Windows-1252. A sequence cut at the end of
        // the file shows once a byte follows it.
        if (m_validUtf8) {
            const QString tail = m_utf8(QByteArrayView("\n"));
            m_validUtf8 = !m_utf8.hasError() && !tail.contains(QChar::ReplacementCharacter);
        }
        if (m_validUtf8)
            addFinding(m_out, Finding{m_name, 0, {}, {}, {},
                                      QStringLiteral("Il file è codificato in UTF-8: i file di trasmissione sono in "
                                                     "Windows-1252 e le lettere accentate risulterebbero alterate.")});
        if (m_undefinedByte >= 0)
            addFinding(m_out, Finding{m_name, 0, {}, {}, {},
                                      QStringLiteral("Il file contiene il byte 0x%1, che non è un carattere Windows-1252.")
                                          .arg(QString::number(m_undefinedByte, 16).toUpper())});
    }
    // The order decides what is listed when there are too many findings, because addFinding()
    // stops listing at the limit: first encoding, then line endings, then the records, and last
    // the entity.
    for (std::optional<Finding>* f : {&m_lastLineFinding, &m_lineEndFinding}) {
        if (*f)
            addFinding(m_out, std::move(**f));
    }
    for (Finding& f : m_body.listed)
        addFinding(m_out, std::move(f));
    // Findings the group had already counted without listing join the same total.
    m_out.unlistedFindings += m_body.unlisted;
    for (Finding& f : m_entity.listed)
        addFinding(m_out, std::move(f));
    m_out.unlistedFindings += m_entity.unlisted;
    m_out.files.push_back(std::move(m_file));
}

void FileReader::readRecord(const QString& text, qsizetype length, int line)
{
    // The layout depends on the kind of file as well as on the line, which is why endLine()
    // settles the kind before the first record gets here.
    const RecordLayout* layout = layoutForLine(m_file.kind, text);
    if (!layout) {
        // The commonest line of a file that is not a transmission file: once the list is
        // full it is only counted.
        if (m_body.full())
            ++m_body.unlisted;
        else
            finding(line, QStringLiteral("Tipo di record sconosciuto: la riga inizia con %1.").arg(quoted(text.left(6))));
        return;
    }
    m_inRecord = true;
    ParsedRecord r;
    r.line = line;
    r.type = layout->type;
    r.title = layout->title;
    // The section of the last header read; for a header record checkHeader() replaces it with the
    // record's own.
    r.section = m_section;
    // One missing or extra character shifts every field after it, so fields are checked only when
    // the length is right. They are still parsed, and the record is still placed and kept.
    const bool rightLength = length == layout->length;
    if (!rightLength) {
        finding(line, QStringLiteral("La riga è lunga %1 caratteri invece di %2.").arg(length).arg(layout->length),
                r.type);
    }
    parseFields(r, *layout, text);
    if (rightLength) {
        // The fields come in the order of the layout; items are checked as they are read.
        for (std::size_t i = 0; i < layout->fields.size(); ++i)
            checkField(r, r.fields[i], layout->fields[i].constant);
    }
    // Must follow the loop above: parseItems() inserts into r.fields, after which r.fields[i] no
    // longer matches layout->fields[i].
    if (layout->items)
        parseItems(r, *layout->items, text, rightLength);
    if (r.type == u"T") {
        checkHeader(r);
    } else {
        placeInSection(r);
        resolve(r);
    }
    m_inRecord = false;
    // A pending finding knows its field by start position, not by pointer, because parseItems()
    // inserts into r.fields while findings are being raised and would invalidate pointers. Now
    // that the fields no longer move, the position is exchanged for the field's source; a negative
    // position means that the finding belongs to no field.
    if (std::any_of(m_pending.begin(), m_pending.end(), [](const Pending& p) { return p.fieldStart >= 0; })) {
        std::map<int, const FieldSource*> sources;
        for (const ParsedField& f : r.fields)
            sources[f.start] = &f.source;
        for (Pending& p : m_pending) {
            const auto it = p.fieldStart >= 0 ? sources.find(p.fieldStart) : sources.end();
            if (it != sources.end())
                p.finding.source = *it->second;
        }
    }
    for (Pending& p : m_pending)
        m_body.add(std::move(p.finding));
    m_pending.clear();

    // Remembers the first record for checkWholeFile(). The count covers every recognised record,
    // including those keep() leaves out.
    if (m_records++ == 0) {
        m_firstIsHeader = r.type == u"T";
        m_firstSection = r.section;
        m_firstLine = r.line;
    }
    if (r.type == u"T" && r.section > 0)
        m_sections.insert(r.section);
    // addShare() and checkEntity() read the record, so they come before keep(), which moves it
    // away.
    addShare(r);
    checkEntity(r);
    keep(std::move(r));
}

void FileReader::keep(ParsedRecord&& r)
{
    // A return holds a bounded number of records, set by the rows of its tables, but a
    // forged or damaged file can hold millions of lines that read as records, and a kept
    // record weighs some hundred bytes a field. The records past the bound are checked
    // like the others; only they are left out of the report, the viewer and the diff, and
    // the bound counts fields because a record holds from a few to some hundreds of them.
    const auto fields = static_cast<qint64>(r.fields.size());
    // Once a record has been left out, all later ones are too, even if they would fit, so the kept
    // records are an unbroken start of the file. With a limit of 100 and 95 fields kept, a record
    // of 10 is refused, and so is one of 3 after it.
    if (m_file.unkeptRecords == 0 && m_keptFields + fields <= m_options.maxKeptFields) {
        m_keptFields += fields;
        m_file.records.push_back(std::move(r));
        return;
    }
    if (m_file.unkeptRecords++ == 0)
        finding(r.line, QStringLiteral("Il file ha più record di quanti ne abbia un file di trasmissione: da questa "
                                       "riga i record sono controllati ma non mostrati né confrontati."));
}

void FileReader::parseFields(ParsedRecord& r, const RecordLayout& layout, const QString& text)
{
    for (const FieldDef& def : layout.fields) {
        ParsedField f;
        f.name = def.name;
        f.start = def.start;
        f.width = def.width;
        f.kind = def.kind;
        // Layout positions count from 1, QString from 0. On a short line mid() returns what there
        // is, possibly nothing, so raw may be narrower than width.
        f.raw = text.mid(def.start - 1, def.width);
        f.source = def.source;
        r.fields.push_back(std::move(f));
    }
}

void FileReader::parseItems(ParsedRecord& r, const ItemGroup& group, const QString& text, bool checks)
{
    bool fillerSeen = false;
    for (int i = 0; i < group.count; ++i) {
        // Position of the item in the record, counted from 1: a group starting at 11 with items 20
        // wide has its third item (i = 2) at 51.
        const int start = group.start + i * group.width;
        const QString raw = text.mid(start - 1, group.width);
        // Filler items produce no fields. They are expected only at the end of the group, so the
        // flag lets a later real item be reported.
        if (raw == group.filler) {
            fillerSeen = true;
            continue;
        }
        std::vector<ParsedField> fields;
        for (const FieldDef& def : group.fields) {
            ParsedField f;
            f.name = def.name;
            // Turns a position inside the item into one inside the record: field start 4 of an
            // item at 51 is 54. Sorting and the lookup of sources both rely on record positions.
            f.start = start + def.start - 1;
            f.width = def.width;
            f.kind = def.kind;
            f.raw = raw.mid(def.start - 1, def.width);
            fields.push_back(std::move(f));
        }
        // The item's name: its code, or for Table 15 the whole key of the item.
        QString item = fields.front().raw;
        // Having five fields is what identifies a Table 15 item here, so a new layout with five
        // fields would also be named by its first 11 characters.
        if (fields.size() == 5)
            item = raw.left(11);
        for (ParsedField& f : fields) {
            // An item with a blank name is called by its place, counted from 1: "voce 3" for i =
            // 2.
            f.item = item.trimmed().isEmpty() ? QStringLiteral("voce %1").arg(i + 1) : item.trimmed();
        }
        // Runs while the fields are still in the local vector and in the order of group.fields;
        // the loop below moves them away.
        if (checks) {
            if (fillerSeen)
                finding(r.line, QStringLiteral("Voce %1 dopo le voci di riempimento.").arg(i + 1), r.type,
                        fields.front().item);
            if (!group.codes.isEmpty() && !group.codes.contains(fields.front().raw))
                fieldFinding(r, fields.front(),
                             QStringLiteral("Codice voce %1 sconosciuto per il record %2.").arg(quoted(fields.front().raw), r.type));
            for (std::size_t k = 0; k < fields.size(); ++k)
                checkField(r, fields[k], group.fields[k].constant);
        }
        for (ParsedField& f : fields) {
            // Keeps r.fields ordered by start, which the binary search itself needs for the next
            // insertion. With equal starts the new field goes after the existing one.
            const auto pos = std::upper_bound(r.fields.begin(), r.fields.end(), f.start,
                                              [](int s, const ParsedField& g) { return s < g.start; });
            r.fields.insert(pos, std::move(f));
        }
    }
}

void FileReader::checkField(const ParsedRecord& r, const ParsedField& f, const QString& allowed)
{
    switch (f.kind) {
    case FieldKind::Number:
        if (!allDigits(f.raw))
            fieldFinding(r, f, QStringLiteral("Il valore %1 non è un numero di %2 cifre.").arg(quoted(f.raw)).arg(f.width));
        break;
    case FieldKind::Decimal:
        if (!isDecimal(f.raw))
            fieldFinding(r, f, QStringLiteral("Il valore %1 non è un numero con due decimali dopo la virgola.").arg(quoted(f.raw)));
        break;
    case FieldKind::Date:
        if (!QDate::fromString(f.raw, QStringLiteral("dd/MM/yyyy")).isValid())
            fieldFinding(r, f, QStringLiteral("Il valore %1 non è una data gg/mm/aaaa.").arg(quoted(f.raw)));
        break;
    case FieldKind::Flag:
        // A substring test: with "SN" allowed, both "S" and "N" pass. In the message, blanks among
        // the allowed values become underscores so that they can be seen.
        if (!allowed.contains(f.raw))
            fieldFinding(r, f, QStringLiteral("Il valore %1 non è ammesso (ammessi: %2).")
                                   .arg(quoted(f.raw), quoted(QString(allowed).replace(u' ', u'_'))));
        break;
    case FieldKind::Constant:
    case FieldKind::Filler:
        // The comparison is exact, padding included; the name of the field only selects the
        // wording of the message.
        if (f.raw != allowed) {
            if (f.name == u"Anno")
                fieldFinding(r, f, QStringLiteral("Anno di rilevazione %1 invece di %2: il file è di un altro anno.")
                                       .arg(quoted(f.raw), quoted(allowed)));
            else if (f.name == u"Programma" || f.name == u"Rilevazione")
                fieldFinding(r, f, QStringLiteral("Il valore %1 invece di %2: il file è di un altro programma.")
                                       .arg(quoted(f.raw.trimmed()), quoted(allowed.trimmed())));
            else
                fieldFinding(r, f, QStringLiteral("Il valore %1 invece di %2.").arg(quoted(f.raw), quoted(allowed)));
        }
        break;
    case FieldKind::Text:
        break;
    }
}

void FileReader::checkHeader(ParsedRecord& r)
{
    const ParsedField* number = r.field(QStringLiteral("Sezione"));
    // Without a readable number the header changes nothing, and the records after it stay in the
    // section before.
    if (!number || !allDigits(number->raw))
        return;
    const int section = number->raw.toInt();
    r.section = section;
    // Set before the section is looked up, so the records after an unknown section are still
    // attributed to it and not to the previous one.
    m_section = section;
    const std::vector<int>& order =
        m_file.kind == TransmissionFile::Account ? accountSectionOrder() : reportSectionOrder();
    const auto it = std::find(order.begin(), order.end(), section);
    if (it == order.end()) {
        finding(r.line, QStringLiteral("La sezione %1 non esiste nel file %2.").arg(section).arg(kindName(m_file.kind)), r.type);
        return;
    }
    const int index = static_cast<int>(it - order.begin());
    // Sections must strictly advance through the expected order, but may skip places. For indexes
    // 0, 2, 1, 2 the last two are reported: the maximum stays at 2, so going back does not make a
    // repeated section acceptable.
    if (index <= m_lastIndex)
        finding(r.line, QStringLiteral("La sezione %1 è fuori ordine o ripetuta.").arg(section), r.type);
    m_lastIndex = std::max(m_lastIndex, index);
    const auto [first, second] = sectionCodes(section);
    const ParsedField* c1 = r.field(QStringLiteral("Primo codice sezione"));
    const ParsedField* c2 = r.field(QStringLiteral("Secondo codice sezione"));
    if (c1 && c2 && (c1->raw != first || c2->raw != second))
        finding(r.line,
                QStringLiteral("I codici della sezione %1 sono %2 %3 invece di %4 %5.")
                    .arg(section)
                    .arg(quoted(c1->raw), quoted(c2->raw), quoted(first), quoted(second)),
                r.type, QStringLiteral("Primo codice sezione"));
    const ParsedField* igop = r.field(QStringLiteral("Codice IGOP"));
    if (igop) {
        // The first non-empty code becomes the reference for the whole file; later headers are
        // compared with it and do not replace it.
        if (m_igop.isEmpty())
            m_igop = igop->raw;
        else if (igop->raw != m_igop)
            fieldFinding(r, *igop, QStringLiteral("Il codice IGOP %1 è diverso da quello delle sezioni precedenti (%2).")
                                       .arg(quoted(igop->raw), quoted(m_igop)));
    }
}

void FileReader::placeInSection(const ParsedRecord& r)
{
    // Section 0 means that no header has given a section yet.
    if (m_section == 0) {
        finding(r.line, QStringLiteral("Record %1 prima di ogni intestazione di sezione.").arg(r.type), r.type);
        return;
    }
    if (!sectionRecordTypes(m_section).contains(r.type))
        finding(r.line, QStringLiteral("Record %1 nella sezione %2, che non lo prevede.").arg(r.type).arg(m_section), r.type);
}

void FileReader::addShare(const ParsedRecord& r)
{
    if (r.type != u"D19")
        return;
    const ParsedField* column = r.field(QStringLiteral("Colonna"));
    const ParsedField* share = r.field(QStringLiteral("Quota"));
    // A malformed share is left out of the sum, so its column may also be reported for its total.
    if (!column || !share || !isDecimal(share->raw))
        return;
    auto it = m_shares.find(column->raw);
    if (it == m_shares.end()) {
        // The sums of columns the table does not have are kept for a few hundred of them
        // only: each of their records has a finding already, so past them the findings
        // listed are all taken, and only the count of the others can miss some.
        if (!tab19ColumnCodes().contains(column->raw) && m_unknownShareColumns++ >= MAX_LISTED_FINDINGS)
            return;
        it = m_shares.emplace(column->raw, std::pair<int, int>{0, 0}).first;
    }
    // Sums are held in hundredths, "12,50" as 1250, so they are exact and 100,00 is simply 10000.
    // The line number is overwritten each time, which makes a wrong total point at the last share
    // of its column.
    QString digits = share->raw;
    digits.remove(QLatin1Char(','));
    it->second.first += digits.toInt();
    it->second.second = r.line;
}

void FileReader::checkEntity(const ParsedRecord& r)
{
    // The entity: the code of the general information against the institutions and
    // against the name of the file.
    if (r.type != u"D26")
        return;
    const ParsedField* code = r.field(QStringLiteral("BELFIORE"));
    if (!code)
        return;
    const QString field = code->item.isEmpty() ? code->name : code->item + QStringLiteral(" / ") + code->name;
    const auto entityFinding = [&](const QString& text) {
        m_entity.add(Finding{m_name, r.line, r.type, field, code->source, text});
    };
    const QString cadastral = code->raw.trimmed();
    // The lookup is optional: when no function is supplied, the code is not checked against the
    // institutions.
    if (m_options.knownInstitution && !m_options.knownInstitution(cadastral))
        entityFinding(QStringLiteral("Il codice ente %1 non è nella tabella delle istituzioni.").arg(quoted(cadastral)));
    // "Export_A123_00000000.txt" yields "A123", to be compared with the code in the record without
    // regard to case. The group is greedy, so a code may itself contain underscores. A file whose
    // name has another form is not checked against its name.
    static const QRegularExpression namePattern(QStringLiteral("^Export_(.*)_\\d{8}(_relazione)?\\.txt$"),
                                                QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = namePattern.match(QFileInfo(m_name).fileName());
    if (m.hasMatch() && m.captured(1).compare(cadastral, Qt::CaseInsensitive) != 0)
        entityFinding(QStringLiteral("Il codice ente %1 non è quello del nome del file (%2).")
                          .arg(quoted(cadastral), quoted(m.captured(1))));
}

void FileReader::checkWholeFile()
{
    const auto hasSection = [this](int s) { return m_sections.count(s) > 0; };
    if (m_file.kind == TransmissionFile::Account) {
        // A file without one recognised record has its unknown lines reported already, so missing
        // sections are not added to them.
        if (m_records > 0 && !hasSection(26))
            finding(0, QStringLiteral("Manca la sezione 26 (informazioni generali), presente in ogni file del conto."));
        // Applies only when the file opens with a header; a different first record has been
        // reported by placeInSection().
        if (m_records > 0 && m_firstIsHeader && m_firstSection != 26)
            finding(m_firstLine, QStringLiteral("La prima sezione del conto deve essere la 26."), QStringLiteral("T"));
    } else if (m_records > 0) {
        for (const int s : reportSectionOrder()) {
            if (!hasSection(s))
                finding(0, QStringLiteral("Manca la sezione %1 della relazione.").arg(s));
        }
    }

    // Table 19: the shares of a column add up to 100,00.
    for (const auto& [column, share] : m_shares) {
        // The remainder is padded to two digits for the message: 10005 is shown as "100,05" and
        // 9950 as "99,50".
        const auto [total, lastLine] = share;
        if (total != 10000)
            finding(lastLine,
                    QStringLiteral("Le quote della colonna %1 sommano a %2,%3 invece di 100,00.")
                        .arg(quoted(column))
                        .arg(total / 100)
                        .arg(total % 100, 2, 10, QLatin1Char('0')),
                    QStringLiteral("D19"), QStringLiteral("Quota"));
    }
}

} // namespace inspect::detail
