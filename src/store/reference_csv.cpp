#include "store/reference_csv.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include "base/cp1252.h"
#include "base/error.h"
#include "base/italian.h"
#include "store/csv_line.h"
#include "store/reference_schema.h"

namespace store {

namespace {

constexpr int MAX_LISTED_FAULTS = 20;
constexpr int MAX_NAME_LENGTH = 250;

/// The faults found in a file, listed by line number in one message.
class Faults
{
public:
    explicit Faults(QString fileName)
        : m_fileName(std::move(fileName))
    {
    }

    void add(int line, const QString& text)
    {
        ++m_count;
        if (m_lines.size() < MAX_LISTED_FAULTS)
            m_lines << QStringLiteral("riga %1: ").arg(line) + text;
    }
    void addGeneral(const QString& text)
    {
        ++m_count;
        m_lines << text;
    }

    bool any() const { return m_count > 0; }

    void throwIfAny() const
    {
        if (m_count == 0)
            return;
        QString message = QStringLiteral("Il file ") + m_fileName + QStringLiteral(" contiene errori:\n") +
                          m_lines.join(QLatin1Char('\n'));
        if (m_count > m_lines.size())
            message += QStringLiteral("\n... e altri %1 errori.").arg(m_count - m_lines.size());
        throw base::Error(message);
    }

private:
    QString m_fileName;
    QStringList m_lines;
    qsizetype m_count = 0;
};

struct CsvLine
{
    int number;
    QStringList fields; // trimmed
};

/// The data lines of a file whose header must name `header`, each with exactly as many
/// fields. Faulty lines are recorded and left out.
QList<CsvLine> readLines(const QByteArray& bytes, const QStringList& header, Faults& faults)
{
    QString text = base::decodeUtf8OrCp1252(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    const QStringList lines = text.split(QLatin1Char('\n'));
    QList<CsvLine> rows;
    bool headerSeen = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int number = static_cast<int>(i + 1);
        QString line = lines.at(i);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        const std::optional<QStringList> fields = splitCsvLine(line);
        if (!fields) {
            faults.add(number, QStringLiteral("virgolette non chiuse"));
            continue;
        }
        if (!headerSeen) {
            headerSeen = true;
            bool same = fields->size() == header.size();
            for (qsizetype f = 0; same && f < header.size(); ++f)
                same = fields->at(f).compare(header.at(f), Qt::CaseInsensitive) == 0;
            if (!same) {
                faults.add(number, QStringLiteral("l'intestazione deve essere ") + header.join(QLatin1Char(';')));
                return {};
            }
            continue;
        }
        if (fields->size() != header.size()) {
            faults.add(number, QStringLiteral("attesi %1 campi separati da ';', trovati %2")
                                   .arg(header.size())
                                   .arg(fields->size()));
            continue;
        }
        rows.append({number, *fields});
    }
    if (!headerSeen)
        faults.addGeneral(QStringLiteral("Il file è vuoto: manca l'intestazione ") + header.join(QLatin1Char(';')) +
                          QStringLiteral("."));
    return rows;
}

bool hasControlCharacters(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw base::Error(QStringLiteral("Impossibile leggere il file ") + path + QStringLiteral("."));
    return file.readAll();
}

QString shownName(const QString& path)
{
    return QFileInfo(path).fileName();
}

} // namespace

QList<InstitutionRecord> ReferenceCsv::readInstitutions(const QString& path)
{
    return parseInstitutions(readFile(path), shownName(path));
}

QList<AmountRecord> ReferenceCsv::readAmounts(const QString& path)
{
    return parseAmounts(readFile(path), shownName(path));
}

QList<InstitutionRecord> ReferenceCsv::parseInstitutions(const QByteArray& bytes, const QString& fileName)
{
    static const QRegularExpression cadastralShape(QStringLiteral("^[A-Za-z0-9]{4}$"));
    static const QRegularExpression codeShape(QStringLiteral("^[0-9]{1,5}$"));
    Faults faults(fileName);
    const QList<CsvLine> lines = readLines(bytes, reference::institutionFields(), faults);
    QList<InstitutionRecord> records;
    QHash<QString, int> firstLineOf;
    for (const CsvLine& line : lines) {
        InstitutionRecord r{line.fields.at(0).toUpper(), line.fields.at(1), line.fields.at(2)};
        bool good = true;
        auto fault = [&](const QString& text) {
            faults.add(line.number, text);
            good = false;
        };
        const bool cadastralValid = cadastralShape.match(r.cadastralCode).hasMatch();
        if (!r.cadastralCode.isEmpty() && !cadastralValid)
            fault(QStringLiteral("codice catastale ") + base::quotedValue(line.fields.at(0)) +
                  QStringLiteral(" non valido (servono 4 lettere o cifre)"));
        if (!r.code.isEmpty() && !codeShape.match(r.code).hasMatch())
            fault(QStringLiteral("codice ") + base::quotedValue(r.code) + QStringLiteral(" non valido (da 1 a 5 cifre)"));
        if (r.cadastralCode.isEmpty() && r.code.isEmpty())
            fault(QStringLiteral("mancano sia il codice catastale sia il codice"));
        if (r.name.isEmpty())
            fault(QStringLiteral("manca la denominazione"));
        else if (r.name.size() > MAX_NAME_LENGTH)
            fault(QStringLiteral("denominazione troppo lunga (al massimo %1 caratteri)").arg(MAX_NAME_LENGTH));
        else if (hasControlCharacters(r.name))
            fault(QStringLiteral("la denominazione contiene caratteri non ammessi"));
        if (cadastralValid) {
            const auto seen = firstLineOf.constFind(r.cadastralCode);
            if (seen != firstLineOf.constEnd())
                fault(QStringLiteral("codice catastale ") + r.cadastralCode +
                      QStringLiteral(" già presente alla riga %1").arg(*seen));
            else
                firstLineOf.insert(r.cadastralCode, line.number);
        }
        if (good)
            records.append(r);
    }
    if (records.isEmpty() && !faults.any())
        faults.addGeneral(QStringLiteral("Il file non contiene istituzioni."));
    faults.throwIfAny();
    return records;
}

QList<AmountRecord> ReferenceCsv::parseAmounts(const QByteArray& bytes, const QString& fileName)
{
    static const QRegularExpression categoryShape(QStringLiteral("^[A-Za-z0-9]{6}$"));
    static const QRegularExpression itemShape(QStringLiteral("^[A-Za-z0-9]{3}$"));
    static const QRegularExpression amountShape(QStringLiteral("^[0-9]+([.,][0-9]{1,2})?$"));
    Faults faults(fileName);
    const QList<CsvLine> lines = readLines(bytes, reference::amountFields(), faults);
    QList<AmountRecord> records;
    QHash<QString, int> firstLineOf;
    for (const CsvLine& line : lines) {
        AmountRecord r{line.fields.at(0).toUpper(), line.fields.at(1).toUpper(), 0};
        bool good = true;
        auto fault = [&](const QString& text) {
            faults.add(line.number, text);
            good = false;
        };
        const bool codesValid =
            categoryShape.match(r.categoryCode).hasMatch() && itemShape.match(r.itemCode).hasMatch();
        if (!categoryShape.match(r.categoryCode).hasMatch())
            fault(QStringLiteral("codice di qualifica ") + base::quotedValue(line.fields.at(0)) +
                  QStringLiteral(" non valido (servono 6 lettere o cifre)"));
        if (!itemShape.match(r.itemCode).hasMatch())
            fault(QStringLiteral("voce ") + base::quotedValue(line.fields.at(1)) +
                  QStringLiteral(" non valida (servono 3 lettere o cifre)"));
        const QString& amountText = line.fields.at(2);
        const std::optional<double> amount =
            amountShape.match(amountText).hasMatch() ? base::parseDecimalNumber(amountText) : std::nullopt;
        if (!amount || !std::isfinite(*amount))
            fault(QStringLiteral("importo ") + base::quotedValue(amountText) +
                  QStringLiteral(" non valido (un numero non negativo con al massimo due decimali)"));
        else
            r.amount = *amount;
        const QString key = r.categoryCode + QLatin1Char(';') + r.itemCode;
        // Only well-formed codes are compared: a faulty one has its own message.
        const auto seen = codesValid ? firstLineOf.constFind(key) : firstLineOf.constEnd();
        if (seen != firstLineOf.constEnd())
            fault(QStringLiteral("qualifica ") + r.categoryCode + QStringLiteral(" e voce ") + r.itemCode +
                  QStringLiteral(" già presenti alla riga %1").arg(*seen));
        else if (codesValid)
            firstLineOf.insert(key, line.number);
        if (good)
            records.append(r);
    }
    faults.throwIfAny();
    return records;
}

} // namespace store
