#include "tableimport/sheet_file.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

#include <orcus/csv_parser.hpp>

#include <algorithm>
#include <cmath>

#include "base/error.h"
#include "base/italian.h"
#include "tableimport/ods_sheet.h"
#include "tableimport/package_reader.h"
#include "tableimport/xlsx_sheet.h"

namespace tableimport {

namespace {

[[noreturn]] void refuse(const QString &path, const QString &what) { refuseSheetFile(path, what); }

bool startsWith(const QByteArray &bytes, const char *magic, int n)
{
    return bytes.size() >= n && std::equal(magic, magic + n, bytes.constData());
}

/// An OLE compound file: what Excel writes for a workbook protected by a password (the
/// package is then stored encrypted inside it), and the old .xls format.
bool isCompoundFile(const QByteArray &bytes)
{
    return startsWith(bytes, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
}

bool holdsUtf16(const QByteArray &bytes, const char *ascii)
{
    QByteArray wide;
    for (const char *p = ascii; *p; ++p) {
        wide.append(*p);
        wide.append('\0');
    }
    return bytes.contains(wide);
}

/// An OpenDocument package whose parts are encrypted says so in its manifest.
bool isEncryptedPackage(PackageReader &package)
{
    const std::optional<int> manifest = package.find(QStringLiteral("META-INF/manifest.xml"));
    return manifest && package.readAll(*manifest).contains("encryption-data");
}

/// An OpenDocument package names its kind in its first entry; one without that entry is
/// taken for a spreadsheet when it has the content part.
bool isOpenDocumentSpreadsheet(PackageReader &package)
{
    if (const std::optional<int> mimetype = package.find(QStringLiteral("mimetype")))
        return package.readAll(*mimetype).trimmed().startsWith("application/vnd.oasis.opendocument.spreadsheet");
    return package.find(QStringLiteral("content.xml")).has_value();
}

SheetFile readPackage(const QString &path)
{
    PackageReader package(path, MAX_SHEET_PARTS_BYTES);
    if (isEncryptedPackage(package))
        refuse(path, QStringLiteral("è protetto da password: salvarlo senza password e riprovare."));
    if (isOpenXmlPackage(package))
        return readXlsxSheet(package);
    if (isOpenDocumentSpreadsheet(package))
        return readOdsSheet(package);
    refuse(path, QStringLiteral("non si può leggere: non è un foglio di calcolo .xlsx o .ods integro."));
}

/// Collects the fields of a CSV text, 1-based, within the caps.
class CsvCells
{
public:
    explicit CsvCells(bool utf8)
        : m_utf8(utf8)
    {
    }
    void begin_parse() {}
    void end_parse() {}
    void begin_row()
    {
        ++m_row;
        m_col = 0;
    }
    void end_row() {}
    void cell(const char *p, size_t n, bool)
    {
        ++m_col;
        if (n == 0 || m_row > MAX_SHEET_ROWS || m_col > MAX_SHEET_COLS)
            return;
        const QByteArray raw(p, static_cast<qsizetype>(n));
        const QString text = m_utf8 ? QString::fromUtf8(raw) : QString::fromLatin1(raw);
        if (text.trimmed().isEmpty())
            return;
        m_cells.emplace(std::make_pair(m_row, m_col), valueOf(text));
    }
    SheetCells take() { return std::move(m_cells); }

private:
    static SheetValue valueOf(const QString &text)
    {
        static const QRegularExpression plainDecimal(QStringLiteral(R"(^\s*[+-]?\d+\.\d+\s*$)"));
        SheetValue v;
        v.text = text;
        std::optional<double> x = base::parseItalianNumber(text);
        if (!x && plainDecimal.match(text).hasMatch())
            x = base::parseDecimalNumber(text.trimmed());
        if (x && std::isfinite(*x)) {
            v.kind = SheetValue::Kind::Number;
            v.number = *x;
        }
        return v;
    }

    bool m_utf8;
    int m_row = 0;
    int m_col = 0;
    SheetCells m_cells;
};

/// ';' or ',' by which the first line, outside quotes, holds more of (';' on a tie).
char csvSeparator(const QByteArray &bytes)
{
    int semicolons = 0;
    int commas = 0;
    bool quoted = false;
    for (const char ch : bytes) {
        if (ch == '"')
            quoted = !quoted;
        else if (!quoted && (ch == '\n' || ch == '\r'))
            break;
        else if (!quoted && ch == ';')
            ++semicolons;
        else if (!quoted && ch == ',')
            ++commas;
    }
    return commas > semicolons ? ',' : ';';
}

} // namespace

const SheetValue *SheetFile::at(int row, int col) const
{
    const auto it = cells.find({row, col});
    return it == cells.end() ? nullptr : &it->second;
}

SheetCells parseCsv(const QByteArray &input, const QString &shownName)
{
    QByteArray bytes = input;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    // The parser ends a line at its line feed only: the carriage return before it would
    // stay at the end of the line's last field.
    bytes.replace("\r\n", "\n");
    // Excel on Windows writes its code page; anything that is not UTF-8 is read so.
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString decoded = decoder.decode(bytes);
    const bool utf8 = !decoder.hasError();
    orcus::csv::parser_config config;
    config.delimiters = std::string(1, csvSeparator(bytes));
    config.text_qualifier = '"';
    config.trim_cell_value = false;
    CsvCells handler(utf8);
    try {
        orcus::csv_parser<CsvCells> parser(bytes.constData(), static_cast<size_t>(bytes.size()), handler, config);
        parser.parse();
    } catch (const std::exception &) {
        refuse(shownName, QStringLiteral("non si può leggere come testo separato da ';' o ','."));
    }
    return handler.take();
}

SheetFile readSheetFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        refuse(path, QStringLiteral("non esiste."));
    if (info.size() > MAX_SHEET_FILE_BYTES)
        refuse(path, QStringLiteral("supera i 20 MB: una tabella esportata è molto più piccola. Controllare di "
                                    "aver scelto il file giusto."));
    if (info.size() == 0)
        refuse(path, QStringLiteral("è vuoto."));
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        refuse(path, QStringLiteral("non si può aprire: %1").arg(in.errorString()));
    // Read in pieces: asking for the cap at once would make room for all of it, whatever
    // the file's size.
    QByteArray bytes;
    while (bytes.size() <= MAX_SHEET_FILE_BYTES && !in.atEnd()) {
        const QByteArray piece = in.read(64 * 1024);
        if (piece.isEmpty())
            break;
        bytes += piece;
    }
    if (bytes.size() > MAX_SHEET_FILE_BYTES)
        refuse(path, QStringLiteral("supera i 20 MB."));
    if (bytes.isEmpty())
        refuse(path, QStringLiteral("è vuoto."));

    SheetFile file;
    if (isCompoundFile(bytes)) {
        if (holdsUtf16(bytes, "EncryptedPackage"))
            refuse(path, QStringLiteral("è protetto da password: salvarlo senza password e riprovare."));
        refuse(path, QStringLiteral("è nel vecchio formato .xls: salvarlo come .xlsx, .ods o .csv e riprovare."));
    }
    if (startsWith(bytes, "PK\x03\x04", 4)) {
        bytes.clear();
        file = readPackage(path);
    } else if (info.suffix().compare(QStringLiteral("csv"), Qt::CaseInsensitive) == 0) {
        file.path = path;
        file.cells = parseCsv(bytes, path);
    } else {
        refuse(path, QStringLiteral("non è un foglio di calcolo .xlsx, .ods o .csv."));
    }
    if (file.merged.size() > MAX_SHEET_MERGES)
        refuse(path, QStringLiteral("ha più di %1 gruppi di celle unite: una tabella esportata ne ha molti meno.")
                         .arg(MAX_SHEET_MERGES));
    if (file.cells.empty())
        refuse(path, QStringLiteral("non contiene alcun valore."));
    return file;
}

} // namespace tableimport
