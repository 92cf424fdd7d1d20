#include "inspect/transmission_inspector.h"

#include <algorithm>
#include <map>
#include <memory>

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "base/cp1252.h"
#include "base/error.h"
#include "base/zip_archive.h"
#include "transmit/header_records.h"

namespace inspect {

using namespace transmit;

namespace {

QString kindName(TransmissionFile kind)
{
    return kind == TransmissionFile::Account ? QStringLiteral("conto") : QStringLiteral("relazione");
}

bool allDigits(const QString& text)
{
    if (text.isEmpty())
        return false;
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

bool isDecimal(const QString& text)
{
    const qsizetype comma = text.size() - 3;
    return comma > 0 && text.at(comma) == u',' && allDigits(text.left(comma)) && allDigits(text.mid(comma + 1));
}

/// A short, printable quotation of a faulty text.
QString quoted(const QString& text)
{
    QString shown = text;
    if (shown.size() > 40)
        shown = shown.left(40) + QStringLiteral("...");
    for (QChar& c : shown) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = u'?';
    }
    return QLatin1Char('"') + shown + QLatin1Char('"');
}

/// The workbooks a file was built from, each read once; a workbook that cannot be read
/// counts as absent.
class Workbooks
{
public:
    explicit Workbooks(const base::WorkbookLoader& load)
        : m_load(load)
    {
    }

    const base::CellSource* get(const QString& stem)
    {
        if (!m_load || stem.isEmpty())
            return nullptr;
        auto it = m_cache.find(stem);
        if (it == m_cache.end()) {
            std::unique_ptr<base::CellSource> sheet;
            try {
                sheet = m_load(stem + QStringLiteral(".vts"));
            } catch (const std::exception&) {
            }
            it = m_cache.emplace(stem, std::move(sheet)).first;
        }
        return it->second.get();
    }

private:
    const base::WorkbookLoader& m_load;
    std::map<QString, std::unique_ptr<base::CellSource>> m_cache;
};

class FileReader
{
public:
    FileReader(const QString& name, const InspectOptions& options, Inspection& out)
        : m_name(name)
        , m_options(options)
        , m_out(out)
        , m_books(options.workbooks)
    {
    }

    void read(const QByteArray& bytes);

private:
    void finding(int line, const QString& text, const QString& record = {}, const QString& field = {},
                 const FieldSource& source = {})
    {
        m_out.findings.push_back(Finding{m_name, line, record, field, source, text});
    }
    void fieldFinding(const ParsedRecord& r, const ParsedField& f, const QString& text)
    {
        m_fieldOfFinding[m_out.findings.size()] = f.start;
        finding(r.line, text, r.type, f.item.isEmpty() ? f.name : f.item + QStringLiteral(" / ") + f.name, f.source);
    }

    bool checkEncoding(const QByteArray& bytes);
    void readRecord(const QString& text, int line);
    void parseFields(ParsedRecord& r, const RecordLayout& layout, const QString& text);
    void parseItems(ParsedRecord& r, const ItemGroup& group, const QString& text, bool checks);
    void checkField(const ParsedRecord& r, const ParsedField& f, const QString& allowed);
    void checkHeader(ParsedRecord& r);
    void placeInSection(const ParsedRecord& r);
    void resolve(ParsedRecord& r);
    void resolveItems(ParsedRecord& r, const base::CellSource* sheet);
    void finish();

    QString m_name;
    const InspectOptions& m_options;
    Inspection& m_out;
    Workbooks m_books;
    ParsedFile m_file;
    int m_section = 0;
    int m_lastIndex = -1; // position in the section order of the last header
    /// The field (by its position) each finding about a field names; its origin is known
    /// only once the whole record is read.
    std::map<std::size_t, int> m_fieldOfFinding;
    QString m_igop;
};

bool FileReader::checkEncoding(const QByteArray& bytes)
{
    bool high = false;
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (b >= 0x80)
            high = true;
        if (b == 0) {
            finding(0, QStringLiteral("Il file contiene caratteri nulli: non è un file di testo di trasmissione."));
            return false;
        }
    }
    if (high) {
        // A text whose accented letters are UTF-8 sequences was not written by this
        // program: the transmission files are Windows-1252.
        const QString asUtf8 = QString::fromUtf8(bytes);
        if (!asUtf8.contains(QChar::ReplacementCharacter) && asUtf8.size() < bytes.size())
            finding(0, QStringLiteral("Il file è codificato in UTF-8: i file di trasmissione sono in Windows-1252 "
                                      "e le lettere accentate risulterebbero alterate."));
        static const QByteArray undefined("\x81\x8d\x8f\x90\x9d", 5);
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            if (undefined.contains(bytes.at(i))) {
                finding(0, QStringLiteral("Il file contiene il byte 0x%1, che non è un carattere Windows-1252.")
                               .arg(QString::number(static_cast<unsigned char>(bytes.at(i)), 16).toUpper()));
                break;
            }
        }
    }
    return true;
}

void FileReader::read(const QByteArray& bytes)
{
    m_file.name = m_name;
    m_file.kind = m_name.endsWith(QStringLiteral("_relazione.txt"), Qt::CaseInsensitive) ? TransmissionFile::Report
                                                                                          : TransmissionFile::Account;
    if (bytes.isEmpty()) {
        finding(0, QStringLiteral("Il file è vuoto."));
        m_out.files.push_back(std::move(m_file));
        return;
    }
    if (!checkEncoding(bytes)) {
        m_out.files.push_back(std::move(m_file));
        return;
    }
    QList<QByteArray> lines = bytes.split('\n');
    const bool endsWithNewline = lines.last().isEmpty();
    if (endsWithNewline)
        lines.removeLast();
    else
        finding(static_cast<int>(lines.size()), QStringLiteral("L'ultima riga non termina con CR LF: il file è troncato."));

    // A report file is told by its name or by the length of its first record.
    if (lines.size() > 4 && lines.at(4).size() <= 801 && lines.at(4).startsWith('T'))
        m_file.kind = TransmissionFile::Report;

    bool crlfReported = false;
    QStringList texts;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray l = lines.at(i);
        const bool last = i == lines.size() - 1;
        if (l.endsWith('\r'))
            l.chop(1);
        else if ((!last || endsWithNewline) && !crlfReported) {
            finding(static_cast<int>(i + 1), QStringLiteral("La riga termina con LF senza CR: ogni riga deve terminare con CR LF."));
            crlfReported = true;
        }
        if (l.contains('\r') && !crlfReported) {
            finding(static_cast<int>(i + 1), QStringLiteral("La riga contiene un CR isolato."));
            crlfReported = true;
        }
        texts << base::decodeCp1252(l);
    }

    // Frame: version, entity name, date, BEGIN.
    const QStringList frameNames = {QStringLiteral("versione"), QStringLiteral("nome dell'ente"),
                                    QStringLiteral("data"), QStringLiteral("BEGIN")};
    for (int i = 0; i < 4; ++i) {
        if (i >= texts.size()) {
            finding(0, QStringLiteral("Il file è troncato: manca la riga di cornice \"%1\".").arg(frameNames[i]));
            m_out.files.push_back(std::move(m_file));
            return;
        }
        m_file.frame << texts.at(i);
    }
    if (texts.at(0) != QLatin1String(FILE_VERSION_TEXT))
        finding(1, QStringLiteral("La prima riga è %1 invece di \"%2\": il file non è stato creato da questa versione "
                                  "del programma.")
                       .arg(quoted(texts.at(0)), QLatin1String(FILE_VERSION_TEXT)));
    if (texts.at(1).trimmed().isEmpty())
        finding(2, QStringLiteral("Manca il nome dell'ente (seconda riga)."));
    if (!QDate::fromString(texts.at(2), QStringLiteral("dd/MM/yyyy")).isValid())
        finding(3, QStringLiteral("La terza riga %1 non è una data gg/mm/aaaa.").arg(quoted(texts.at(2))));
    if (texts.at(3) != u"BEGIN")
        finding(4, QStringLiteral("La quarta riga è %1 invece di \"BEGIN\".").arg(quoted(texts.at(3))));

    int line = 5;
    for (; line <= texts.size(); ++line) {
        const QString& text = texts.at(line - 1);
        if (text == u"END") {
            m_file.ended = true;
            break;
        }
        readRecord(text, line);
    }
    if (!m_file.ended) {
        finding(0, QStringLiteral("Manca la riga \"END\": il file è troncato o la sua creazione si è interrotta."));
    } else {
        for (++line; line <= texts.size(); ++line) {
            if (!texts.at(line - 1).isEmpty()) {
                finding(line, QStringLiteral("Dopo la riga \"END\" il file continua."));
                break;
            }
        }
    }
    finish();
    m_out.files.push_back(std::move(m_file));
}

void FileReader::readRecord(const QString& text, int line)
{
    const RecordLayout* layout = layoutForLine(m_file.kind, text);
    if (!layout) {
        finding(line, QStringLiteral("Tipo di record sconosciuto: la riga inizia con %1.").arg(quoted(text.left(6))));
        return;
    }
    const std::size_t firstFinding = m_out.findings.size();
    ParsedRecord r;
    r.line = line;
    r.type = layout->type;
    r.title = layout->title;
    r.section = m_section;
    const bool rightLength = text.size() == layout->length;
    if (!rightLength) {
        finding(line,
                QStringLiteral("La riga è lunga %1 caratteri invece di %2.").arg(text.size()).arg(layout->length),
                r.type);
    }
    parseFields(r, *layout, text);
    if (rightLength) {
        // The fields come in the order of the layout; items are checked as they are read.
        for (std::size_t i = 0; i < layout->fields.size(); ++i)
            checkField(r, r.fields[i], layout->fields[i].constant);
    }
    if (layout->items)
        parseItems(r, *layout->items, text, rightLength);
    if (r.type == u"T") {
        checkHeader(r);
    } else {
        placeInSection(r);
        resolve(r);
    }
    for (std::size_t i = firstFinding; i < m_out.findings.size(); ++i) {
        const auto it = m_fieldOfFinding.find(i);
        if (it == m_fieldOfFinding.end())
            continue;
        for (const ParsedField& f : r.fields) {
            if (f.start == it->second)
                m_out.findings[i].source = f.source;
        }
    }
    m_file.records.push_back(std::move(r));
}

void FileReader::parseFields(ParsedRecord& r, const RecordLayout& layout, const QString& text)
{
    for (const FieldDef& def : layout.fields) {
        ParsedField f;
        f.name = def.name;
        f.start = def.start;
        f.width = def.width;
        f.kind = def.kind;
        f.raw = text.mid(def.start - 1, def.width);
        f.source = def.source;
        r.fields.push_back(std::move(f));
    }
}

void FileReader::parseItems(ParsedRecord& r, const ItemGroup& group, const QString& text, bool checks)
{
    bool fillerSeen = false;
    for (int i = 0; i < group.count; ++i) {
        const int start = group.start + i * group.width;
        const QString raw = text.mid(start - 1, group.width);
        if (raw == group.filler) {
            fillerSeen = true;
            continue;
        }
        std::vector<ParsedField> fields;
        for (const FieldDef& def : group.fields) {
            ParsedField f;
            f.name = def.name;
            f.start = start + def.start - 1;
            f.width = def.width;
            f.kind = def.kind;
            f.raw = raw.mid(def.start - 1, def.width);
            fields.push_back(std::move(f));
        }
        // The item's name: its code, or for Table 15 the whole key of the item.
        QString item = fields.front().raw;
        if (fields.size() == 5)
            item = raw.left(11);
        for (ParsedField& f : fields) {
            f.item = item.trimmed().isEmpty() ? QStringLiteral("voce %1").arg(i + 1) : item.trimmed();
        }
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
        if (!allowed.contains(f.raw))
            fieldFinding(r, f, QStringLiteral("Il valore %1 non è ammesso (ammessi: %2).")
                                   .arg(quoted(f.raw), quoted(QString(allowed).replace(u' ', u'_'))));
        break;
    case FieldKind::Constant:
    case FieldKind::Filler:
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
    if (!number || !allDigits(number->raw))
        return;
    const int section = number->raw.toInt();
    r.section = section;
    m_section = section;
    const std::vector<int>& order =
        m_file.kind == TransmissionFile::Account ? accountSectionOrder() : reportSectionOrder();
    const auto it = std::find(order.begin(), order.end(), section);
    if (it == order.end()) {
        finding(r.line, QStringLiteral("La sezione %1 non esiste nel file %2.").arg(section).arg(kindName(m_file.kind)), r.type);
        return;
    }
    const int index = static_cast<int>(it - order.begin());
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
        if (m_igop.isEmpty())
            m_igop = igop->raw;
        else if (igop->raw != m_igop)
            fieldFinding(r, *igop, QStringLiteral("Il codice IGOP %1 è diverso da quello delle sezioni precedenti (%2).")
                                       .arg(quoted(igop->raw), quoted(m_igop)));
    }
}

void FileReader::placeInSection(const ParsedRecord& r)
{
    if (m_section == 0) {
        finding(r.line, QStringLiteral("Record %1 prima di ogni intestazione di sezione.").arg(r.type), r.type);
        return;
    }
    if (!sectionRecordTypes(m_section).contains(r.type))
        finding(r.line, QStringLiteral("Record %1 nella sezione %2, che non lo prevede.").arg(r.type).arg(m_section), r.type);
}

// ---- where the values came from -----------------------------------------------------------

int findRow(const base::CellSource* sheet, const std::vector<int>& rows, int col, const QString& code, bool squeeze = false)
{
    if (!sheet)
        return 0;
    for (const int row : rows) {
        QString text = sheet->text(row, col).trimmed();
        if (squeeze)
            text.remove(QLatin1Char(' '));
        if (text == code)
            return row;
    }
    return 0;
}

std::vector<int> rowRange(int first, int last, const std::vector<int>& skipped = {})
{
    std::vector<int> rows;
    for (int r = first; r <= last; ++r) {
        if (std::find(skipped.begin(), skipped.end(), r) == skipped.end())
            rows.push_back(r);
    }
    return rows;
}

/// Among `rows`, the one whose number in `col` is `number`; the only row when there is one.
int rowByNumber(const base::CellSource* sheet, const std::vector<int>& rows, int col, const QString& number)
{
    if (rows.size() == 1)
        return rows.front();
    if (!sheet)
        return 0;
    for (const int row : rows) {
        if (QString::number(static_cast<qlonglong>(sheet->number(row, col))).rightJustified(3, QLatin1Char('0')) == number)
            return row;
    }
    return 0;
}

void setRow(ParsedRecord& r, int row)
{
    r.sourceRow = row;
    for (ParsedField& f : r.fields) {
        if (!f.source.table.isEmpty() && f.source.row == 0)
            f.source.row = row;
    }
}

void FileReader::resolve(ParsedRecord& r)
{
    const RecordLayout* layout = nullptr;
    for (const RecordLayout& l : recordLayouts(m_file.kind)) {
        if (l.type == r.type) {
            layout = &l;
            break;
        }
    }
    if (!layout || layout->table.isEmpty())
        return;
    const base::CellSource* sheet = m_books.get(layout->table);
    const ParsedField* code = r.field(QStringLiteral("Codice riga"));
    const QString codeText = code ? code->raw.trimmed() : QString();
    int row = 0;
    bool codeKnown = true; // false: the record names a row the table does not have

    for (const FixedColumnsTable& t : fixedColumnsTables()) {
        if (r.type != QLatin1String(t.type))
            continue;
        if (QLatin1String(t.stem) == QLatin1String("Tab2A")) {
            for (const int candidate : t.rows) {
                if (tab2aRowCode(candidate) == codeText)
                    row = candidate;
            }
            codeKnown = row > 0;
        } else {
            row = findRow(sheet, t.rows, 2, codeText);
            codeKnown = !sheet || row > 0;
        }
    }
    for (const CodedItemsTable& t : codedItemsTables()) {
        if (r.type != QLatin1String(t.type))
            continue;
        const bool squeeze = t.kind == ItemKind::ColumnCoded;
        row = findRow(sheet, rowRange(t.firstRow, t.lastRow), 2, codeText, squeeze);
        codeKnown = !sheet || row > 0;
    }
    if (r.type == u"D39") {
        if (codeText == u"A999")
            row = 11;
        else if (codeText == u"P998")
            row = 32;
        else if (codeText == u"P999")
            row = 34;
        else if (sheet) {
            for (int candidate = 12; candidate <= 31 && row == 0; ++candidate) {
                if (sheet->text(candidate, 1).trimmed().left(4) == codeText)
                    row = candidate;
            }
            codeKnown = row > 0;
        }
        for (ParsedField& f : r.fields) {
            if (f.name == u"Codice riga" && (row == 11 || row == 32 || row == 34))
                f.source = {};
        }
    }
    for (const SiciTable& t : siciTables()) {
        if (r.type != QLatin1String(t.type))
            continue;
        const QString section = r.field(QStringLiteral("Sezione"))->raw;
        const QString item = r.field(QStringLiteral("Voce"))->raw;
        if (section == u"INF") {
            for (const SiciNoteBlock& b : siciNoteBlocks()) {
                if (item == QLatin1String(b.number))
                    row = b.firstRow;
            }
            codeKnown = row > 0;
            for (ParsedField& f : r.fields) {
                if (f.name == u"Risposta")
                    f.source.col = 4;
                if (f.name == u"Voce" || f.name == u"Tipo")
                    f.source = {};
            }
        } else {
            bool sectionKnown = false;
            for (const SiciRows& g : t.sections) {
                if (section != QLatin1String(g.code))
                    continue;
                sectionKnown = true;
                if (sheet) {
                    for (int candidate = g.first; candidate <= g.last && row == 0; ++candidate) {
                        if (sheet->text(candidate, 2).trimmed().mid(3, 3) == item)
                            row = candidate;
                    }
                }
            }
            if (!sectionKnown)
                finding(r.line, QStringLiteral("Sezione %1 sconosciuta per il record %2.").arg(quoted(section), r.type), r.type,
                        QStringLiteral("Sezione"));
            codeKnown = !sectionKnown || !sheet || row > 0;
        }
    }
    if (r.type == u"D18" || r.type == u"D19") {
        const int offset = r.type == u"D18" ? 0 : TAB19_ROW_OFFSET;
        const QString area = r.field(QStringLiteral("Area"))->raw;
        std::vector<int> rows;
        for (const AreaRows& a : reportAreas()) {
            if (area == QLatin1String(a.code))
                rows = rowRange(a.first + offset, a.last + offset);
        }
        if (rows.empty()) {
            finding(r.line, QStringLiteral("Area %1 sconosciuta.").arg(quoted(area)), r.type, QStringLiteral("Area"));
        } else {
            row = rowByNumber(sheet, rows, 1, r.field(QStringLiteral("Numero riga"))->raw);
            codeKnown = !sheet || row > 0;
        }
        int col = 0;
        if (r.type == u"D18") {
            const QString c = r.field(QStringLiteral("Colonna"))->raw;
            col = allDigits(c) ? c.toInt() + 2 : 0;
            if (col < 3 || col > 17) {
                finding(r.line, QStringLiteral("Colonna %1 fuori dall'intervallo 01-15.").arg(quoted(c)), r.type,
                        QStringLiteral("Colonna"));
                col = 0;
            }
        } else {
            const QString c = r.field(QStringLiteral("Colonna"))->raw;
            const qsizetype index = tab19ColumnCodes().indexOf(c);
            if (index < 0)
                finding(r.line, QStringLiteral("Codice di colonna %1 sconosciuto.").arg(quoted(c)), r.type, QStringLiteral("Colonna"));
            else
                col = static_cast<int>(index) + 3;
        }
        for (ParsedField& f : r.fields) {
            if ((f.name == u"Valore" || f.name == u"Ore" || f.name == u"Quota") && col > 0)
                f.source = FieldSource{layout->table, 0, col, {}};
        }
    }
    if (r.type == u"D20") {
        const QString c1 = r.field(QStringLiteral("Primo codice"))->raw;
        const QString c2 = r.field(QStringLiteral("Secondo codice"))->raw;
        std::vector<int> rows;
        for (const Tab20Rows& g : tab20Rows()) {
            if (c1 == QLatin1String(g.code1) && c2 == QLatin1String(g.code2))
                rows = rowRange(g.first, g.last);
        }
        if (rows.empty()) {
            finding(r.line, QStringLiteral("Coppia di codici %1 %2 sconosciuta.").arg(quoted(c1), quoted(c2)), r.type,
                    QStringLiteral("Primo codice"));
        } else {
            row = rowByNumber(sheet, rows, 3, r.field(QStringLiteral("Numero riga"))->raw);
            codeKnown = !sheet || row > 0;
        }
    }
    if (!codeKnown) {
        const QString what = code ? QStringLiteral("Il codice riga %1").arg(quoted(codeText)) : QStringLiteral("La riga");
        finding(r.line, QStringLiteral("%1 non corrisponde a nessuna riga della tabella %2.").arg(what, layout->table), r.type,
                code ? code->name : QString());
    }
    setRow(r, row);
    resolveItems(r, sheet);
}

void FileReader::resolveItems(ParsedRecord& r, const base::CellSource* sheet)
{
    const auto tableOf = [&](const QString& type) -> QString {
        for (const RecordLayout& l : recordLayouts(m_file.kind)) {
            if (l.type == type)
                return l.table;
        }
        return {};
    };
    const QString table = tableOf(r.type);
    for (const CodedItemsTable& t : codedItemsTables()) {
        if (r.type != QLatin1String(t.type))
            continue;
        for (ParsedField& f : r.fields) {
            if (f.item.isEmpty() || f.name == u"Codice voce")
                continue;
            int col = 0;
            if (t.kind == ItemKind::ColumnCoded) {
                if (sheet) {
                    for (int c = 3; c <= 46 && col == 0; ++c) {
                        QString head = sheet->text(10, c).trimmed();
                        head.remove(QLatin1Char(' '));
                        if (head == f.item)
                            col = c;
                    }
                    if (col == 0 && f.name == u"Valore")
                        finding(r.line, QStringLiteral("Il codice voce %1 non è una colonna della tabella %2.")
                                            .arg(quoted(f.item), table),
                                r.type, f.item);
                }
            } else {
                for (const ItemColumn& c : t.items) {
                    if (QString::fromLatin1(c.code).trimmed() == f.item)
                        col = c.col + (f.name == u"Secondo valore" ? 1 : 0);
                }
            }
            if (col > 0)
                f.source = FieldSource{table, r.sourceRow, col, {}};
        }
    }
    if (r.type == u"D14") {
        for (ParsedField& f : r.fields) {
            if (f.item.isEmpty())
                continue;
            const int row = findRow(sheet, rowRange(9, 34), 2, f.item);
            if (sheet && row == 0 && f.name == u"Valore")
                finding(r.line, QStringLiteral("Il codice %1 non corrisponde a nessuna riga della tabella Tab14.").arg(quoted(f.item)),
                        r.type, f.item);
            f.source = FieldSource{table, row, f.name == u"Valore" ? 3 : 2, {}};
        }
    }
    for (const Tab15Table& t : tab15Tables()) {
        if (r.type != QLatin1String(t.type))
            continue;
        // Items in groups of five fields: group, kind, code, letter, value.
        for (std::size_t i = 0; i < r.fields.size(); ++i) {
            ParsedField& group = r.fields[i];
            if (group.item.isEmpty() || group.name != u"Gruppo" || i + 4 >= r.fields.size())
                continue;
            const QString kind = r.fields[i + 1].raw;
            const QString code = r.fields[i + 2].raw.trimmed();
            const QString letter = r.fields[i + 3].raw;
            if (group.raw != QLatin1String(t.group))
                fieldFinding(r, group, QStringLiteral("Gruppo %1 invece di %2.").arg(quoted(group.raw), quoted(QLatin1String(t.group))));
            const Tab15Pass* pass = letter == u"F" ? &t.first : letter == u"U" ? &t.second : nullptr;
            if (!pass)
                continue;
            std::vector<int> rows;
            for (int row = pass->first; row <= pass->last; ++row) {
                if (!pass->skips(row))
                    rows.push_back(row);
            }
            const int row = findRow(sheet, rows, pass->codeCol, code);
            if (sheet && row == 0)
                finding(r.line, QStringLiteral("Il codice %1 non corrisponde a nessuna riga della tabella %2.").arg(quoted(code), table),
                        r.type, group.item);
            if (row > 0 && kind != QLatin1String(pass->kind(row)))
                fieldFinding(r, r.fields[i + 1], QStringLiteral("Tipo voce %1 invece di %2 per la riga %3.")
                                                     .arg(quoted(kind), quoted(QLatin1String(pass->kind(row))))
                                                     .arg(row));
            r.fields[i + 2].source = FieldSource{table, row, pass->codeCol, {}};
            r.fields[i + 4].source = FieldSource{table, row, pass->col, {}};
        }
    }
}

void FileReader::finish()
{
    const std::vector<int> sections = m_file.sections();
    if (m_file.kind == TransmissionFile::Account) {
        if (!m_file.records.empty() && std::find(sections.begin(), sections.end(), 26) == sections.end())
            finding(0, QStringLiteral("Manca la sezione 26 (informazioni generali), presente in ogni file del conto."));
        if (!m_file.records.empty() && m_file.records.front().type == u"T" && m_file.records.front().section != 26)
            finding(m_file.records.front().line, QStringLiteral("La prima sezione del conto deve essere la 26."), QStringLiteral("T"));
    } else if (!m_file.records.empty()) {
        for (const int s : reportSectionOrder()) {
            if (std::find(sections.begin(), sections.end(), s) == sections.end())
                finding(0, QStringLiteral("Manca la sezione %1 della relazione.").arg(s));
        }
    }

    // Every section header is followed by its records or by the next header.
    // Table 19: the shares of a column add up to 100,00.
    std::map<QString, int> shares;
    std::map<QString, int> lastLine;
    for (const ParsedRecord& r : m_file.records) {
        if (r.type != u"D19")
            continue;
        const ParsedField* column = r.field(QStringLiteral("Colonna"));
        const ParsedField* share = r.field(QStringLiteral("Quota"));
        if (!column || !share || !isDecimal(share->raw))
            continue;
        QString digits = share->raw;
        digits.remove(QLatin1Char(','));
        shares[column->raw] += digits.toInt();
        lastLine[column->raw] = r.line;
    }
    for (const auto& [column, total] : shares) {
        if (total != 10000)
            finding(lastLine[column],
                    QStringLiteral("Le quote della colonna %1 sommano a %2,%3 invece di 100,00.")
                        .arg(quoted(column))
                        .arg(total / 100)
                        .arg(total % 100, 2, 10, QLatin1Char('0')),
                    QStringLiteral("D19"), QStringLiteral("Quota"));
    }

    // The entity: the code of the general information against the institutions and
    // against the name of the file.
    for (const ParsedRecord& r : m_file.records) {
        if (r.type != u"D26")
            continue;
        const ParsedField* code = r.field(QStringLiteral("BELFIORE"));
        if (!code)
            continue;
        const QString cadastral = code->raw.trimmed();
        if (m_options.knownInstitution && !m_options.knownInstitution(cadastral))
            fieldFinding(r, *code,
                         QStringLiteral("Il codice ente %1 non è nella tabella delle istituzioni.").arg(quoted(cadastral)));
        static const QRegularExpression namePattern(QStringLiteral("^Export_(.*)_\\d{8}(_relazione)?\\.txt$"),
                                                    QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch m = namePattern.match(QFileInfo(m_name).fileName());
        if (m.hasMatch() && m.captured(1).compare(cadastral, Qt::CaseInsensitive) != 0)
            fieldFinding(r, *code, QStringLiteral("Il codice ente %1 non è quello del nome del file (%2).")
                                       .arg(quoted(cadastral), quoted(m.captured(1))));
    }
}

// ---- archives -----------------------------------------------------------------------------

bool unsafeEntryName(const QString& name)
{
    if (name.isEmpty() || name.contains(u'/') || name.contains(u'\\') || name.contains(u':') || name == u"." ||
        name == u"..")
        return true;
    return std::any_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x20; });
}

bool expectedEntry(const QString& name)
{
    static const QRegularExpression pattern(
        QStringLiteral("^(Export_.*\\.txt|t.*\\.vts|.*\\.ini|Pi2\\.dat|Pi2\\.idx|Pi3\\.dat|Pi3\\.idx)$"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern.match(name).hasMatch();
}

bool transmissionEntry(const QString& name)
{
    return name.startsWith(QStringLiteral("Export_"), Qt::CaseInsensitive) &&
           name.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive);
}

void inspectArchive(const QString& name, const QString& path, const InspectOptions& options, Inspection& out)
{
    auto finding = [&](const QString& text) { out.findings.push_back(Finding{name, 0, {}, {}, {}, text}); };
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
            ++transmissionFiles;
            if (entry.size > options.maxFileSize) {
                finding(QStringLiteral("Il file %1 dell'archivio è troppo grande (%2 byte).").arg(quoted(entry.name)).arg(entry.size));
                continue;
            }
            QByteArray data;
            try {
                zip.extract(i, [&](const char* bytes, qint64 size) {
                    if (data.size() + size > options.maxFileSize)
                        throw base::Error(QStringLiteral("Il file %1 dell'archivio è troppo grande.").arg(quoted(entry.name)));
                    data.append(bytes, size);
                });
            } catch (const base::Error& e) {
                finding(e.userText());
                continue;
            }
            FileReader(entry.name, options, out).read(data);
        }
        if (transmissionFiles == 0)
            finding(QStringLiteral("L'archivio non contiene file di trasmissione (Export_....txt)."));
    } catch (const base::Error& e) {
        finding(QStringLiteral("L'archivio non si può leggere: ") + e.userText());
    }
}

bool looksLikeZip(const QByteArray& head)
{
    return head.startsWith("PK\x03\x04") || head.startsWith("PK\x05\x06");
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
    const QByteArray head = file.peek(4);
    if (looksLikeZip(head)) {
        file.close();
        inspectArchive(name, path, options, out);
        return out;
    }
    const QByteArray bytes = file.read(options.maxFileSize + 1);
    FileReader(name, options, out).read(bytes);
    return out;
}

Inspection inspectBytes(const QString& name, const QByteArray& bytes, const InspectOptions& options)
{
    Inspection out;
    if (bytes.size() > options.maxFileSize) {
        out.findings.push_back(Finding{name, 0, {}, {}, {}, QStringLiteral("Il file è troppo grande (%1 byte).").arg(bytes.size())});
        return out;
    }
    FileReader(name, options, out).read(bytes);
    return out;
}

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
    switch (kind) {
    case FieldKind::Number: {
        if (!allDigits(raw))
            return raw;
        QString v = raw;
        while (v.size() > 1 && v.startsWith(u'0'))
            v.remove(0, 1);
        return v;
    }
    case FieldKind::Decimal: {
        if (!isDecimal(raw))
            return raw;
        QString v = raw;
        while (v.size() > 4 && v.startsWith(u'0'))
            v.remove(0, 1);
        return v;
    }
    case FieldKind::Text: {
        QString v = raw;
        while (v.endsWith(u' '))
            v.chop(1);
        return v;
    }
    default:
        return raw;
    }
}

const ParsedField* ParsedRecord::field(const QString& name, const QString& item) const
{
    for (const ParsedField& f : fields) {
        if (f.name == name && f.item == item)
            return &f;
    }
    return nullptr;
}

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
                QString recordPlace = QStringLiteral("%1, sezione %2, %3").arg(kindName(file.kind)).arg(r.section).arg(r.type);
                const QString key = r.key();
                if (!key.isEmpty() && r.type != u"T")
                    recordPlace += QStringLiteral(" [%1]").arg(key);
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
    return out;
}

} // namespace inspect
