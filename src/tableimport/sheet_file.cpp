#include "tableimport/sheet_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <orcus/csv_parser.hpp>
#include <orcus/format_detection.hpp>
#include <orcus/orcus_ods.hpp>
#include <orcus/orcus_xlsx.hpp>
#include <orcus/spreadsheet/document.hpp>
#include <orcus/spreadsheet/factory.hpp>
#include <orcus/spreadsheet/sheet.hpp>
#include <orcus/spreadsheet/styles.hpp>
#include <orcus/zip_archive.hpp>
#include <orcus/zip_archive_stream.hpp>

#include <ixion/address.hpp>
#include <ixion/model_context.hpp>

#include <algorithm>
#include <cmath>

#include "base/error.h"
#include "base/italian.h"
#include "base/zip_archive.h"

namespace tableimport {

namespace {

namespace ss = orcus::spreadsheet;

QString shown(const QString &path) { return QDir::toNativeSeparators(path); }

[[noreturn]] void refuse(const QString &path, const QString &what)
{
    throw base::Error(QStringLiteral("Il file %1 %2").arg(shown(path), what));
}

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

std::string_view view(const QByteArray &bytes) { return {bytes.constData(), static_cast<size_t>(bytes.size())}; }

/// An OpenDocument package whose parts are encrypted says so in its manifest.
bool isEncryptedPackage(const QByteArray &bytes)
{
    try {
        orcus::zip_archive_stream_blob stream(reinterpret_cast<const uint8_t *>(bytes.constData()),
                                              static_cast<size_t>(bytes.size()));
        orcus::zip_archive archive(&stream);
        archive.load();
        std::vector<unsigned char> manifest;
        if (!archive.read_file_entry("META-INF/manifest.xml", manifest))
            return false;
        const std::string_view text(reinterpret_cast<const char *>(manifest.data()), manifest.size());
        return text.find("encryption-data") != std::string_view::npos;
    } catch (const std::exception &) {
        return false;
    }
}

/// The number formats that show a date or a time: Excel's built-in ones by number,
/// any other by its letters outside quotes, brackets and escapes.
bool isDateFormat(size_t identifier, std::string_view code)
{
    if (code.empty())
        return (identifier >= 14 && identifier <= 22) || (identifier >= 27 && identifier <= 36) ||
               (identifier >= 45 && identifier <= 47) || (identifier >= 50 && identifier <= 58);
    bool quoted = false;
    bool bracket = false;
    for (size_t i = 0; i < code.size(); ++i) {
        const char ch = code[i];
        if (quoted) {
            quoted = ch != '"';
            continue;
        }
        if (bracket) {
            bracket = ch != ']';
            continue;
        }
        if (ch == '"')
            quoted = true;
        else if (ch == '[')
            bracket = true;
        else if (ch == '\\' || ch == '_' || ch == '*')
            ++i;
        else if (std::string_view("dDmMyYhHsS").find(ch) != std::string_view::npos)
            return true;
    }
    return false;
}

/// The number format of a cell format: the .xlsx reader keeps the format's own number
/// in the cell format and the formats in their order of appearance, so it is looked up by
/// that number, then by position.
bool hasDateFormat(const ss::document &doc, const ss::sheet &sheet, int row, int col)
{
    const ss::styles &styles = doc.get_styles();
    const ss::cell_format_t *xf = styles.get_cell_format(sheet.get_cell_format(row, col));
    if (!xf)
        return false;
    for (size_t i = 0; i < styles.get_number_format_count(); ++i) {
        const ss::number_format_t *format = styles.get_number_format(i);
        if (format && format->identifier == xf->number_format)
            return isDateFormat(format->identifier, format->format_string);
    }
    const ss::number_format_t *format = styles.get_number_format(xf->number_format);
    if (format)
        return isDateFormat(format->identifier, format->format_string);
    return isDateFormat(xf->number_format, {});
}

/// The spreadsheet reader does not count the cells an OpenDocument sheet covers with a
/// merged cell, so every cell after a merge would land too far left. The package is read
/// again with those cells written as empty cells (the merge itself stays on its first
/// cell). Entries are capped in size; a package that cannot be read is given back as it is
/// and the reader then says why.
QByteArray withCoveredCellsCounted(const QString &path, const QByteArray &bytes)
{
    constexpr qint64 MAX_ENTRY_BYTES = 200LL * 1024 * 1024;
    try {
        const QList<base::ZipEntryData> entries = base::readZip(path, MAX_ENTRY_BYTES);
        QTemporaryDir dir;
        if (!dir.isValid())
            return bytes;
        const QString repacked = dir.filePath(QStringLiteral("sheet.ods"));
        base::ZipWriter zip(repacked, 1);
        for (const base::ZipEntryData &entry : entries) {
            QByteArray data = entry.data;
            if (entry.name == u"content.xml") {
                data.replace("<table:covered-table-cell", "<table:table-cell");
                data.replace("</table:covered-table-cell>", "</table:table-cell>");
            }
            zip.addData(entry.name, data);
        }
        zip.commit();
        QFile in(repacked);
        if (!in.open(QIODevice::ReadOnly))
            return bytes;
        return in.readAll();
    } catch (const base::Error &) {
        return bytes;
    }
}

SheetFile readWorkbook(const QString &path, const QByteArray &bytes, orcus::format_t format)
{
    ss::document doc(ss::range_size_t{1048576, 16384});
    ss::import_factory factory(doc);
    try {
        if (format == orcus::format_t::xlsx) {
            orcus::orcus_xlsx filter(&factory);
            filter.read_stream(view(bytes));
        } else {
            const QByteArray counted = withCoveredCellsCounted(path, bytes);
            orcus::orcus_ods filter(&factory);
            filter.read_stream(view(counted));
        }
    } catch (const std::exception &) {
        refuse(path, QStringLiteral("non si può leggere: il foglio di calcolo è danneggiato o incompleto."));
    }
    const ss::sheet *sheet = doc.get_sheet(ss::sheet_t(0));
    if (!sheet)
        refuse(path, QStringLiteral("non contiene alcun foglio."));

    SheetFile file;
    file.path = path;
    const ixion::abs_range_t used = sheet->get_data_range();
    if (!used.valid())
        return file;
    const ixion::model_context &cx = doc.get_model_context();
    const int lastRow = std::min<int>(used.last.row, MAX_SHEET_ROWS - 1);
    const int lastCol = std::min<int>(used.last.column, MAX_SHEET_COLS - 1);
    for (int r = std::max<int>(used.first.row, 0); r <= lastRow; ++r) {
        for (int c = std::max<int>(used.first.column, 0); c <= lastCol; ++c) {
            const ixion::abs_address_t at(0, r, c);
            SheetValue v;
            switch (cx.get_celltype(at)) {
            case ixion::celltype_t::numeric:
                v.number = cx.get_numeric_value(at);
                v.kind = hasDateFormat(doc, *sheet, r, c) ? SheetValue::Kind::Date : SheetValue::Kind::Number;
                v.text = base::formatGeneralNumber(v.number);
                break;
            case ixion::celltype_t::string: {
                const std::string_view s = cx.get_string_value(at);
                v.kind = SheetValue::Kind::Text;
                v.text = QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
                break;
            }
            case ixion::celltype_t::formula:
                v.kind = SheetValue::Kind::Formula;
                break;
            case ixion::celltype_t::boolean:
                v.kind = SheetValue::Kind::Boolean;
                v.number = cx.get_boolean_value(at) ? 1 : 0;
                v.text = v.number != 0 ? QStringLiteral("VERO") : QStringLiteral("FALSO");
                break;
            default:
                continue;
            }
            file.cells.emplace(std::make_pair(r + 1, c + 1), v);
        }
    }
    // Merged ranges, by their first cell (which may be empty).
    for (int r = std::max<int>(used.first.row, 0); r <= lastRow; ++r) {
        for (int c = std::max<int>(used.first.column, 0); c <= lastCol; ++c) {
            const ss::range_t merge = sheet->get_merge_cell_range(r, c);
            if (merge.first.row == r && merge.first.column == c &&
                (merge.last.row > merge.first.row || merge.last.column > merge.first.column))
                file.merged.emplace_back(r + 1, c + 1, merge.last.row + 1, merge.last.column + 1);
        }
    }
    return file;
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
    const QByteArray bytes = in.read(MAX_SHEET_FILE_BYTES + 1);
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
        if (isEncryptedPackage(bytes))
            refuse(path, QStringLiteral("è protetto da password: salvarlo senza password e riprovare."));
        const orcus::format_t format =
            orcus::detect(reinterpret_cast<const unsigned char *>(bytes.constData()), static_cast<size_t>(bytes.size()));
        if (format != orcus::format_t::xlsx && format != orcus::format_t::ods)
            refuse(path, QStringLiteral("non si può leggere: non è un foglio di calcolo .xlsx o .ods integro."));
        file = readWorkbook(path, bytes, format);
    } else if (info.suffix().compare(QStringLiteral("csv"), Qt::CaseInsensitive) == 0) {
        file.path = path;
        file.cells = parseCsv(bytes, path);
    } else {
        refuse(path, QStringLiteral("non è un foglio di calcolo .xlsx, .ods o .csv."));
    }
    if (file.cells.empty())
        refuse(path, QStringLiteral("non contiene alcun valore."));
    return file;
}

} // namespace tableimport
