#include "inspect/file_reader.h"

#include <algorithm>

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
    if (text.isEmpty())
        return false;
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

bool isDecimal(const QString& text)
{
    const qsizetype comma = text.size() - 3;
    return comma > 0 && text.at(comma) == u',' && allDigits(text.left(comma)) && allDigits(text.mid(comma + 1));
}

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

} // namespace inspect::detail
