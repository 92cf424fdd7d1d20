#include "batch/batch_report.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include <QDir>

#include "base/error.h"
#include "base/safe_file.h"

namespace batch {

namespace {

QString oneLine(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text.trimmed();
}

QString secondsText(double seconds)
{
    return QString::number(seconds, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(','));
}

struct Column
{
    QString heading;
    bool rightAligned;
};

QStringList row(const EntityResult& r)
{
    return {QDir::toNativeSeparators(r.folder),
            r.entityName,
            r.entityCode,
            outcomeText(r.outcome),
            QString::number(r.findings),
            r.blocking ? QStringLiteral("sì") : QStringLiteral("no"),
            QString::number(r.files.size()),
            secondsText(r.seconds),
            oneLine(r.reason)};
}

std::string utf8(const QString& text)
{
    return text.toStdString();
}

} // namespace

QString summaryTable(const BatchSummary& summary)
{
    const Column columns[] = {{QStringLiteral("Cartella"), false}, {QStringLiteral("Ente"), false},
                              {QStringLiteral("Codice"), false},   {QStringLiteral("Esito"), false},
                              {QStringLiteral("Rilievi"), true},   {QStringLiteral("Bloccanti"), false},
                              {QStringLiteral("File"), true},      {QStringLiteral("Secondi"), true},
                              {QStringLiteral("Note"), false}};
    constexpr std::size_t COUNT = std::size(columns);
    std::vector<QStringList> rows;
    QStringList headings;
    for (const Column& c : columns)
        headings << c.heading;
    rows.push_back(headings);
    for (const EntityResult& r : summary.entities)
        rows.push_back(row(r));
    std::array<qsizetype, COUNT> widths{};
    for (const QStringList& cells : rows) {
        for (std::size_t i = 0; i < COUNT; ++i)
            widths[i] = std::max(widths[i], cells[static_cast<qsizetype>(i)].size());
    }
    QString text;
    for (const QStringList& cells : rows) {
        QString line;
        for (std::size_t i = 0; i < COUNT; ++i) {
            const QString& cell = cells[static_cast<qsizetype>(i)];
            if (i > 0)
                line += QLatin1String("  ");
            if (i + 1 == COUNT)
                line += cell; // the last column runs free, unpadded
            else if (columns[i].rightAligned)
                line += cell.rightJustified(widths[i]);
            else
                line += cell.leftJustified(widths[i]);
        }
        text += QStringView(line).trimmed().toString() + QLatin1Char('\n');
    }
    std::array<int, 5> counts{};
    for (const EntityResult& r : summary.entities)
        ++counts[static_cast<std::size_t>(r.outcome)];
    text += QStringLiteral("Enti: %1; ok %2, con rilievi %3, con errori bloccanti %4, non riusciti %5, non eseguiti %6")
                .arg(summary.entities.size())
                .arg(counts[0])
                .arg(counts[1])
                .arg(counts[2])
                .arg(counts[3])
                .arg(counts[4]);
    if (summary.interrupted)
        text += QStringLiteral(" (interrotto)");
    text += QLatin1Char('\n');
    return text;
}

QByteArray summaryCsv(const BatchSummary& summary)
{
    const auto field = [](const QString& value) {
        QString text = oneLine(value);
        if (text.contains(QLatin1Char(';')) || text.contains(QLatin1Char('"'))) {
            text.replace(QLatin1String("\""), QLatin1String("\"\""));
            text = QLatin1Char('"') + text + QLatin1Char('"');
        }
        return text;
    };
    QString text = QStringLiteral("Cartella;Ente;Codice;Esito;Rilievi;Bloccanti;File scritti;Secondi;Note\r\n");
    for (const EntityResult& r : summary.entities) {
        const QStringList cells = {QDir::toNativeSeparators(r.folder),
                                   r.entityName,
                                   r.entityCode,
                                   outcomeKey(r.outcome),
                                   QString::number(r.findings),
                                   r.blocking ? QStringLiteral("SI") : QStringLiteral("NO"),
                                   r.files.join(QLatin1String(" | ")),
                                   secondsText(r.seconds),
                                   r.reason};
        QStringList quoted;
        for (const QString& c : cells)
            quoted << field(c);
        text += quoted.join(QLatin1Char(';')) + QLatin1String("\r\n");
    }
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

QByteArray summaryJson(const BatchSummary& summary)
{
    nlohmann::json entities = nlohmann::json::array();
    for (const EntityResult& r : summary.entities) {
        nlohmann::json files = nlohmann::json::array();
        for (const QString& f : r.files)
            files.push_back(utf8(f));
        nlohmann::json messages = nlohmann::json::array();
        for (const QString& m : r.messages)
            messages.push_back(utf8(m));
        entities.push_back({{"folder", utf8(r.folder)},
                            {"entity", utf8(r.entityName)},
                            {"code", utf8(r.entityCode)},
                            {"result", utf8(outcomeKey(r.outcome))},
                            {"findings", r.findings},
                            {"blocking", r.blocking},
                            {"files", files},
                            {"seconds", r.seconds},
                            {"reason", utf8(r.reason)},
                            {"messages", messages}});
    }
    const nlohmann::json document = {{"job", utf8(summary.job)},
                                     {"interrupted", summary.interrupted},
                                     {"exit_status", exitStatus(summary.entities)},
                                     {"entities", entities}};
    // Texts read from a damaged settings file may hold bytes that are no UTF-8: replaced,
    // never a failed report.
    return QByteArray::fromStdString(document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
}

bool isReportName(const QString& path)
{
    return path.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive) ||
           path.endsWith(QLatin1String(".json"), Qt::CaseInsensitive);
}

void writeReport(const QString& path, const BatchSummary& summary)
{
    if (path.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive))
        base::writeFileAtomically(path, summaryCsv(summary));
    else if (path.endsWith(QLatin1String(".json"), Qt::CaseInsensitive))
        base::writeFileAtomically(path, summaryJson(summary));
    else
        throw base::Error(QStringLiteral("Il file del resoconto %1 deve terminare in .csv o .json.")
                              .arg(QDir::toNativeSeparators(path)));
}

} // namespace batch
