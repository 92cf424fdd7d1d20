#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>

#include <QIODevice>
#include <QTemporaryDir>

#include "base/zip_archive.h"
#include "inspect/inspection_report.h"
#include "inspect/transmission_inspector.h"
#include "layouts/record_layouts.h"

// Files made up in the tests: many faulty lines, very long lines, archives of such files.

namespace {

using inspect::Finding;
using inspect::Inspection;
using inspect::MAX_LISTED_FINDINGS;

const QString ACCOUNT_NAME = QStringLiteral("Export_H501_05032017.txt");

/// The four frame lines of a good file.
QByteArray frame()
{
    return QByteArray(layouts::FILE_VERSION_TEXT) + "\r\nCOMUNE DI PROVA\r\n05/03/2017\r\nBEGIN\r\n";
}

/// A file whose framing is right and whose `count` records are all of an unknown type: one
/// finding each, on lines 5 onwards.
QByteArray unknownRecords(int count)
{
    QByteArray bytes = frame();
    for (int i = 0; i < count; ++i)
        bytes += "X99 riga di tipo sconosciuto\r\n";
    return bytes + "END\r\n";
}

std::optional<Finding> findingWith(const Inspection& in, const QString& text)
{
    for (const Finding& f : in.findings) {
        if (f.text.contains(text))
            return f;
    }
    return std::nullopt;
}

QStringList described(const Inspection& in)
{
    QStringList all;
    for (const Finding& f : in.findings)
        all << f.describe();
    return all;
}

TEST(FileReader, ListsTheFirstFindingsThenOneThatCountsTheOthers)
{
    struct Case
    {
        const char* name;
        int faultyLines;
        const char* closing; // the closing finding, or none
    };
    const Case cases[] = {
        {"one fewer than listed", MAX_LISTED_FINDINGS - 1, nullptr},
        {"as many as listed", MAX_LISTED_FINDINGS, nullptr},
        {"one more", MAX_LISTED_FINDINGS + 1,
         "Un altro problema riscontrato non è elencato: l'elenco si ferma ai primi 500."},
        {"thousands more", MAX_LISTED_FINDINGS + 12345,
         "Altri 12.345 problemi riscontrati non sono elencati: l'elenco si ferma ai primi 500."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Inspection in = inspect::inspectBytes(ACCOUNT_NAME, unknownRecords(c.faultyLines));

        const int listed = std::min(c.faultyLines, MAX_LISTED_FINDINGS);
        ASSERT_EQ(in.findings.size(), static_cast<std::size_t>(listed + (c.closing ? 1 : 0)));
        EXPECT_EQ(in.findingCount(), c.faultyLines);
        EXPECT_FALSE(in.valid());
        // The first ones, in the order of the lines.
        for (int i = 0; i < listed; ++i) {
            EXPECT_EQ(in.findings[static_cast<std::size_t>(i)].line, 5 + i);
            EXPECT_TRUE(in.findings[static_cast<std::size_t>(i)].text.startsWith(QStringLiteral("Tipo di record sconosciuto")));
        }
        const QString report = inspect::formatInspection(in, inspect::ReportFormat::Text);
        EXPECT_TRUE(report.contains(QStringLiteral("Problemi riscontrati: %1\n").arg(c.faultyLines)));
        if (c.closing) {
            const Finding& closing = in.findings.back();
            EXPECT_EQ(closing.text, QString::fromUtf8(c.closing));
            EXPECT_EQ(closing.file, ACCOUNT_NAME);
            EXPECT_EQ(closing.line, 0);
            EXPECT_TRUE(report.endsWith(QStringLiteral("  ") + closing.describe() + QLatin1Char('\n')));
        }
    }
}

// The files of an archive share one list: the first file's findings, then the second's,
// then the count of the others.
TEST(FileReader, TheFilesOfAnArchiveShareTheListOfFindings)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("invio.zip"));
    {
        base::ZipWriter zip(path, 6);
        zip.addData(QStringLiteral("Export_H501_05032017.txt"), unknownRecords(300));
        zip.addData(QStringLiteral("Export_H501_05032017_relazione.txt"), unknownRecords(300));
        zip.commit();
    }
    const Inspection in = inspect::inspectPath(path);

    ASSERT_EQ(in.findings.size(), static_cast<std::size_t>(MAX_LISTED_FINDINGS + 1));
    EXPECT_EQ(in.findingCount(), 600);
    EXPECT_EQ(in.findings[299].file, QStringLiteral("Export_H501_05032017.txt"));
    EXPECT_EQ(in.findings[299].line, 304);
    EXPECT_EQ(in.findings[300].file, QStringLiteral("Export_H501_05032017_relazione.txt"));
    EXPECT_EQ(in.findings[300].line, 5);
    EXPECT_EQ(in.findings.back().file, QStringLiteral("invio.zip"));
    EXPECT_EQ(in.findings.back().text,
              QStringLiteral("Altri 100 problemi riscontrati non sono elencati: l'elenco si ferma ai primi 500."));
    EXPECT_EQ(in.files.size(), 2U);
}

// A file ten times longer keeps no more: of half a million empty lines, each a finding,
// the inspection keeps the few hundred findings it lists, as it does of fifty thousand.
TEST(FileReader, KeepsAsFewFindingsOfAFileTenTimesLonger)
{
    for (const int lines : {50000, 500000}) {
        SCOPED_TRACE(lines);
        QByteArray bytes;
        bytes.reserve(2 * lines);
        for (int i = 0; i < lines; ++i)
            bytes += "\r\n";
        const Inspection in = inspect::inspectBytes(ACCOUNT_NAME, bytes);

        ASSERT_EQ(in.files.size(), 1U);
        EXPECT_TRUE(in.files[0].records.empty());
        EXPECT_EQ(in.findings.size(), static_cast<std::size_t>(MAX_LISTED_FINDINGS + 1));
        // The four frame lines, every other line of an unknown type, and no "END".
        EXPECT_EQ(in.findingCount(), 4 + (lines - 4) + 1);
    }
}

/// The record layout of the account file with the most fields once every item is filled.
const layouts::RecordLayout& widestLayout()
{
    const layouts::RecordLayout* widest = nullptr;
    std::size_t most = 0;
    for (const layouts::RecordLayout& l : layouts::recordLayouts(layouts::TransmissionFile::Account)) {
        const std::size_t fields = l.fields.size() + (l.items ? l.items->fields.size() * l.items->count : 0);
        if (fields > most) {
            most = fields;
            widest = &l;
        }
    }
    return *widest;
}

// Records past the bound on the fields kept are checked but not kept: a file ten times
// longer keeps the same records.
TEST(FileReader, KeepsTheSameRecordsOfAFileTenTimesLonger)
{
    const layouts::RecordLayout& layout = widestLayout();
    const QByteArray record = (layout.type + QString(layout.length - layout.type.size(), u'1')).toLatin1() + "\r\n";
    inspect::InspectOptions options;
    options.maxKeptFields = 1000;
    std::vector<std::size_t> keptRecords;
    for (const int records : {20, 200}) {
        SCOPED_TRACE(records);
        QByteArray bytes = frame();
        for (int i = 0; i < records; ++i)
            bytes += record;
        bytes += "END\r\n";
        const Inspection in = inspect::inspectBytes(ACCOUNT_NAME, bytes, options);

        ASSERT_EQ(in.files.size(), 1U);
        const inspect::ParsedFile& file = in.files[0];
        ASSERT_FALSE(file.records.empty());
        qint64 kept = 0;
        for (const inspect::ParsedRecord& r : file.records)
            kept += static_cast<qint64>(r.fields.size());
        const auto perRecord = static_cast<qint64>(file.records.front().fields.size());
        EXPECT_GT(perRecord, 100);
        EXPECT_LE(kept, options.maxKeptFields);
        EXPECT_GT(kept + perRecord, options.maxKeptFields) << "stopped before the bound";
        EXPECT_EQ(static_cast<qint64>(file.records.size()) + file.unkeptRecords, records);
        EXPECT_EQ(in.findings.size(), static_cast<std::size_t>(MAX_LISTED_FINDINGS + 1));
        keptRecords.push_back(file.records.size());
    }
    EXPECT_EQ(keptRecords.front(), keptRecords.back());
}

// A line far longer than any record is measured whole and judged on its whole text, though
// only its beginning is kept.
TEST(FileReader, JudgesVeryLongLinesWhole)
{
    const QByteArray blanks(20000, ' ');
    struct Case
    {
        const char* name;
        QByteArray bytes;
        const char* finding;
        bool found;
    };
    const QByteArray d05 = "D05" + QByteArray(99997, '0');
    const Case cases[] = {
        {"entity name of blanks only", "12.05\r\n" + blanks + "\r\n05/03/2017\r\nBEGIN\r\nEND\r\n",
         "Manca il nome dell'ente", true},
        {"entity name after many blanks", "12.05\r\n" + blanks + "COMUNE\r\n05/03/2017\r\nBEGIN\r\nEND\r\n",
         "Manca il nome dell'ente", false},
        {"record of a hundred thousand characters", frame() + d05 + "\r\nEND\r\n",
         "La riga è lunga 100000 caratteri invece di 4250.", true},
        {"END followed by blanks", frame() + "END" + blanks + "\r\n", "Manca la riga \"END\"", true},
        {"a CR far into a long line", frame() + blanks + '\r' + blanks + "\r\nEND\r\n", "CR isolato", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Inspection in = inspect::inspectBytes(ACCOUNT_NAME, c.bytes);
        EXPECT_EQ(findingWith(in, QString::fromUtf8(c.finding)).has_value(), c.found)
            << described(in).join(u'\n').toStdString();
    }
}

/// A device that gives its bytes a few at a time, as a slow disk or a pipe would.
class Trickle : public QIODevice
{
public:
    Trickle(QByteArray bytes, qint64 piece)
        : m_bytes(std::move(bytes))
        , m_piece(piece)
    {
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 max) override
    {
        const qint64 n = std::min({max, m_piece, static_cast<qint64>(m_bytes.size()) - m_at});
        std::memcpy(data, m_bytes.constData() + m_at, static_cast<std::size_t>(n));
        m_at += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qint64 m_piece;
    qint64 m_at = 0;
};

// Pieces may end anywhere: between CR and LF, inside a UTF-8 sequence, inside the frame.
// Whatever their size, the file reads as it does whole.
TEST(FileReader, ReadsAFileInPiecesOfAnySizeAsWhole)
{
    const QByteArray d05 = "D05" + QByteArray(4247, '0') + "\r\n";
    struct Case
    {
        const char* name;
        QByteArray bytes;
        const char* finding; // one finding the file must give, or none
    };
    const Case cases[] = {
        {"good frame", frame() + "END\r\n", nullptr},
        {"empty", QByteArray(), "Il file è vuoto."},
        {"frame cut", "12.05\r\nCOMUNE", "manca la riga di cornice \"data\""},
        {"LF without CR", frame() + d05 + "END\n", "LF senza CR"},
        {"isolated CR", frame() + "D05\r0\r\n" + d05 + "END\r\n", "CR isolato"},
        {"last line without CR LF", frame() + d05 + "END", "non termina con CR LF"},
        {"UTF-8 name", "12.05\r\n" + QStringLiteral("COMUNE DI FORLÌ €").toUtf8() + "\r\n05/03/2017\r\nBEGIN\r\nEND\r\n",
         "codificato in UTF-8"},
        {"UTF-8 sequence cut at the end", frame() + "END\r\n\xe2\x82", "Dopo la riga \"END\""},
        {"Windows-1252 name", "12.05\r\nFORL\xcc\r\n05/03/2017\r\nBEGIN\r\nEND\r\n", nullptr},
        {"undefined byte", frame() + "D05\x81" + d05 + "END\r\n", "byte 0x81"},
        {"NUL byte", frame() + d05 + QByteArray(1, '\0') + d05 + "END\r\n", "caratteri nulli"},
        {"text after END", frame() + "END\r\n\r\nALTRO\r\n", "Dopo la riga \"END\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Inspection whole = inspect::inspectBytes(ACCOUNT_NAME, c.bytes);
        if (c.finding) {
            EXPECT_TRUE(findingWith(whole, QString::fromUtf8(c.finding))) << described(whole).join(u'\n').toStdString();
        }
        for (const qint64 piece : {1, 2, 3, 5, 4099}) {
            SCOPED_TRACE(piece);
            Trickle device(c.bytes, piece);
            const Inspection pieces = inspect::inspectDevice(ACCOUNT_NAME, device);
            EXPECT_EQ(described(pieces), described(whole));
            EXPECT_EQ(inspect::formatInspection(pieces, inspect::ReportFormat::Json),
                      inspect::formatInspection(whole, inspect::ReportFormat::Json));
        }
    }
    // The UTF-8 name is told only when every sequence is whole.
    EXPECT_FALSE(findingWith(inspect::inspectBytes(ACCOUNT_NAME, frame() + "END\r\n\xe2\x82"),
                             QStringLiteral("codificato in UTF-8")));
}

TEST(FileReader, ADeviceLargerThanTheLargestFileGivesOneFinding)
{
    inspect::InspectOptions options;
    options.maxFileSize = 1000;
    Trickle device(unknownRecords(100), 64);
    const Inspection in = inspect::inspectDevice(ACCOUNT_NAME, device, options);
    EXPECT_TRUE(in.files.empty());
    EXPECT_EQ(described(in), QStringList{ACCOUNT_NAME + QStringLiteral(": Il file è troppo grande (più di 1000 byte).")});
}

} // namespace
