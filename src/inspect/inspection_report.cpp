/*
 * Renders an inspection, or the differences between two, as Italian text, JSON or CSV. Both entry
 * points switch on the format and return the finished string, with nothing kept between calls. An
 * inspection is walked file by file, record by record and field by field: the filter drops
 * records, filler fields are skipped, and a field's origin goes with it when it has one. The
 * findings follow and are not filtered, so a report narrowed to one section still lists the
 * problems of the whole inspection.
 */
#include "inspect/inspection_report.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace inspect {

namespace {

QString fileKindText(TransmissionFile kind)
{
    return kind == TransmissionFile::Account ? QStringLiteral("conto") : QStringLiteral("relazione");
}

// Only the parts that are set become keys: a row or column of 0 means there is none, and neither
// is written without a table. A source with no table and no setting gives an empty object, which
// the callers test so as to leave "origine" out.
QJsonObject sourceJson(const FieldSource& s)
{
    QJsonObject o;
    if (!s.table.isEmpty()) {
        o[QStringLiteral("tabella")] = s.table;
        if (s.row > 0)
            o[QStringLiteral("riga")] = s.row;
        if (s.col > 0)
            o[QStringLiteral("colonna")] = s.col;
    }
    if (!s.setting.isEmpty())
        o[QStringLiteral("impostazione")] = s.setting;
    return o;
}

/// A CSV value in quotes, its quotes doubled.
QString csv(const QString& text)
{
    // The value a"b comes out as "a""b". Within the quotes a semicolon or a line break belongs to
    // the value and does not split the row.
    QString t = text;
    t.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

// The kind alone decides: a field of zeros or blanks that is not of the filler kind is still
// reported.
bool shown(const ParsedField& f)
{
    return f.kind != FieldKind::Filler;
}

} // namespace

// When both conditions are set, both must hold. A section of 0 and an empty record type each let
// everything through, so 0 does not select the records before the first header. The type is
// compared whole and without regard to case: "d12" accepts D12 but not D120.
bool RecordFilter::accepts(const ParsedRecord& r) const
{
    if (section > 0 && r.section != section)
        return false;
    if (!record.isEmpty() && r.type.compare(record, Qt::CaseInsensitive) != 0)
        return false;
    return true;
}

QString formatInspection(const Inspection& inspection, ReportFormat format, const RecordFilter& filter)
{
    QString out;
    switch (format) {
    case ReportFormat::Text: {
        for (const ParsedFile& file : inspection.files) {
            // The form of arg() with two strings fills both places in one pass, so a file name
            // that contains "%2" is printed as it stands.
            out += QStringLiteral("File %1 (%2)\n").arg(file.name, fileKindText(file.kind));
            // The labels go with the frame by position. value() gives an empty label to a frame
            // line past the fourth, where at() would be out of range.
            const QStringList names = {QStringLiteral("Versione"), QStringLiteral("Ente"), QStringLiteral("Data"),
                                       QStringLiteral("Inizio")};
            for (qsizetype i = 0; i < file.frame.size(); ++i)
                out += QStringLiteral("  %1: %2\n").arg(names.value(i), file.frame.at(i));
            // No record is in section -1, so the first accepted record prints a heading even when
            // it is in section 0. A heading is printed at each change: records in sections 5, 6
            // and 5 again give three headings.
            int section = -1;
            for (const ParsedRecord& r : file.records) {
                if (!filter.accepts(r))
                    continue;
                if (r.section != section) {
                    section = r.section;
                    out += QStringLiteral("Sezione %1\n").arg(section);
                }
                out += QStringLiteral("  Riga %1: %2 - %3\n").arg(r.line).arg(r.type, r.title);
                for (const ParsedField& f : r.fields) {
                    if (!shown(f))
                        continue;
                    QString line = QStringLiteral("    ");
                    if (!f.item.isEmpty())
                        line += QStringLiteral("[%1] ").arg(f.item);
                    line += QStringLiteral("%1 (pos. %2, %3 car.) = \"%4\"").arg(f.name).arg(f.start).arg(f.width).arg(f.value());
                    const QString from = describeSource(f.source);
                    if (!from.isEmpty())
                        line += QStringLiteral("  <- ") + from;
                    out += line + QLatin1Char('\n');
                }
            }
            if (file.ended)
                out += QStringLiteral("  Fine: END\n");
        }
        for (const QString& entry : inspection.otherEntries)
            out += QStringLiteral("Altro file dell'archivio: %1\n").arg(entry);
        // "No problems" depends on the findings of the whole inspection, whatever the filter left
        // in the listing above.
        if (inspection.findings.empty()) {
            out += QStringLiteral("Nessun problema riscontrato.\n");
        } else {
            out += QStringLiteral("Problemi riscontrati: %1\n").arg(inspection.findingCount());
            for (const Finding& f : inspection.findings)
                out += QStringLiteral("  ") + f.describe() + QLatin1Char('\n');
        }
        return out;
    }
    case ReportFormat::Json: {
        QJsonArray files;
        for (const ParsedFile& file : inspection.files) {
            QJsonArray records;
            for (const ParsedRecord& r : file.records) {
                if (!filter.accepts(r))
                    continue;
                QJsonArray fields;
                for (const ParsedField& f : r.fields) {
                    if (!shown(f))
                        continue;
                    // Both forms are given, the characters as read and the value without its
                    // padding: a numeric field "0012" has "testo" "0012" and "valore" "12".
                    QJsonObject o{{QStringLiteral("nome"), f.name},
                                  {QStringLiteral("inizio"), f.start},
                                  {QStringLiteral("larghezza"), f.width},
                                  {QStringLiteral("testo"), f.raw},
                                  {QStringLiteral("valore"), f.value()}};
                    if (!f.item.isEmpty())
                        o[QStringLiteral("voce")] = f.item;
                    const QJsonObject s = sourceJson(f.source);
                    if (!s.isEmpty())
                        o[QStringLiteral("origine")] = s;
                    fields.append(o);
                }
                QJsonObject rec{{QStringLiteral("riga"), r.line},
                                {QStringLiteral("tipo"), r.type},
                                {QStringLiteral("descrizione"), r.title},
                                {QStringLiteral("sezione"), r.section},
                                {QStringLiteral("campi"), fields}};
                records.append(rec);
            }
            // A file is listed even when the filter refuses all its records; its "record" array is
            // then empty.
            files.append(QJsonObject{{QStringLiteral("nome"), file.name},
                                     {QStringLiteral("tipo"), fileKindText(file.kind)},
                                     {QStringLiteral("cornice"), QJsonArray::fromStringList(file.frame)},
                                     {QStringLiteral("completo"), file.ended},
                                     {QStringLiteral("record"), records}});
        }
        QJsonArray findings;
        for (const Finding& f : inspection.findings) {
            QJsonObject o{{QStringLiteral("file"), f.file}, {QStringLiteral("testo"), f.text}};
            if (f.line > 0)
                o[QStringLiteral("riga")] = f.line;
            if (!f.record.isEmpty())
                o[QStringLiteral("record")] = f.record;
            if (!f.field.isEmpty())
                o[QStringLiteral("campo")] = f.field;
            const QJsonObject s = sourceJson(f.source);
            if (!s.isEmpty())
                o[QStringLiteral("origine")] = s;
            findings.append(o);
        }
        QJsonObject root{{QStringLiteral("file"), files},
                         {QStringLiteral("altri_file"), QJsonArray::fromStringList(inspection.otherEntries)},
                         {QStringLiteral("problemi"), findings}};
        return QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Indented));
    }
    case ReportFormat::Csv: {
        out += QStringLiteral("file;riga;sezione;record;voce;campo;inizio;larghezza;valore;tabella;riga_tabella;colonna;"
                              "impostazione\n");
        for (const ParsedFile& file : inspection.files) {
            for (const ParsedRecord& r : file.records) {
                if (!filter.accepts(r))
                    continue;
                for (const ParsedField& f : r.fields) {
                    if (!shown(f))
                        continue;
                    // The thirteen cells must keep the order of the heading above. Numbers are
                    // written bare and text goes through csv(); a source row or column of 0
                    // becomes an empty cell, so that it is not taken for a position.
                    QStringList cells{csv(file.name),
                                      QString::number(r.line),
                                      QString::number(r.section),
                                      csv(r.type),
                                      csv(f.item),
                                      csv(f.name),
                                      QString::number(f.start),
                                      QString::number(f.width),
                                      csv(f.value()),
                                      csv(f.source.table),
                                      f.source.row > 0 ? QString::number(f.source.row) : QString(),
                                      f.source.col > 0 ? QString::number(f.source.col) : QString(),
                                      csv(f.source.setting)};
                    out += cells.join(QLatin1Char(';')) + QLatin1Char('\n');
                }
            }
        }
        // Findings share the thirteen columns of the fields, so the semicolons here must change
        // together with the heading. The text goes in "valore" after "PROBLEMA: ", which tells
        // these rows from those of fields; section, item, position and origin stay empty. A
        // finding about the whole file has 0 as its line.
        for (const Finding& f : inspection.findings)
            out += QStringLiteral("%1;%2;;%3;;%4;;;%5;;;;\n")
                       .arg(csv(f.file))
                       .arg(f.line)
                       .arg(csv(f.record), csv(f.field), csv(QStringLiteral("PROBLEMA: ") + f.text));
        return out;
    }
    }
    // Each case above returns, so this is reached only with a value outside the enumeration.
    return out;
}

// The differences come out in the order given. The text form shows a single value for a place
// found on one side only, while JSON and CSV have both "prima" and "dopo" in every entry, whatever
// the kind of change.
QString formatDifferences(const std::vector<FieldDifference>& differences, ReportFormat format)
{
    QString out;
    auto kindText = [](ChangeKind k) {
        switch (k) {
        case ChangeKind::Changed:
            return QStringLiteral("modificato");
        case ChangeKind::OnlyOld:
            return QStringLiteral("solo nel primo");
        case ChangeKind::OnlyNew:
            return QStringLiteral("solo nel secondo");
        }
        // Needed for a value outside the enumeration, for which the text is a null string.
        return QString();
    };
    switch (format) {
    case ReportFormat::Text:
        for (const FieldDifference& d : differences) {
            QString line = QStringLiteral("%1: %2").arg(kindText(d.change), d.place);
            // A change reads "12" -> "15"; a place found on one side only shows the value of that
            // side, as the other has none to show.
            if (d.change == ChangeKind::Changed)
                line += QStringLiteral(": \"%1\" -> \"%2\"").arg(d.oldValue, d.newValue);
            else
                line += QStringLiteral(": \"%1\"").arg(d.change == ChangeKind::OnlyOld ? d.oldValue : d.newValue);
            const QString from = describeSource(d.source);
            if (!from.isEmpty())
                line += QStringLiteral("  <- ") + from;
            out += line + QLatin1Char('\n');
        }
        // Only the text form says that nothing differs: with an empty list JSON gives an empty
        // array and CSV its heading alone.
        if (differences.empty())
            out += QStringLiteral("Nessuna differenza.\n");
        return out;
    case ReportFormat::Json: {
        QJsonArray all;
        for (const FieldDifference& d : differences) {
            QJsonObject o{{QStringLiteral("tipo"), kindText(d.change)},
                          {QStringLiteral("campo"), d.place},
                          {QStringLiteral("prima"), d.oldValue},
                          {QStringLiteral("dopo"), d.newValue}};
            const QJsonObject s = sourceJson(d.source);
            if (!s.isEmpty())
                o[QStringLiteral("origine")] = s;
            all.append(o);
        }
        return QString::fromUtf8(QJsonDocument(all).toJson(QJsonDocument::Indented));
    }
    case ReportFormat::Csv:
        out += QStringLiteral("tipo;campo;prima;dopo;origine\n");
        // The origin is a single cell here, in the words of describeSource(), and not the four
        // columns formatInspection() uses.
        for (const FieldDifference& d : differences)
            out += QStringList{csv(kindText(d.change)), csv(d.place), csv(d.oldValue), csv(d.newValue),
                               csv(describeSource(d.source))}
                       .join(QLatin1Char(';')) +
                   QLatin1Char('\n');
        return out;
    }
    return out;
}

} // namespace inspect
