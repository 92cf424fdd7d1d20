#pragma once

// The file reader of the inspector, shared by its source files only: the reading and
// validation of a transmission file (file_reader.cpp) and the search of where each value
// came from in the workbooks (value_sources.cpp).

#include <map>
#include <memory>
#include <optional>
#include <set>

#include <QStringDecoder>

#include "inspect/transmission_inspector.h"

namespace inspect::detail {

using namespace transmit;

QString kindName(transmit::TransmissionFile kind);
bool allDigits(const QString& text);
/// Digits, a comma and two more digits ("025,50").
bool isDecimal(const QString& text);
/// A short, printable quotation of a faulty text.
QString quoted(const QString& text);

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

/// The first MAX_LISTED_FINDINGS findings in the order they were added, and how many came
/// after them.
struct BoundedFindings
{
    std::vector<Finding> listed;
    qint64 unlisted = 0;

    bool full() const { return listed.size() >= MAX_LISTED_FINDINGS; }
    void add(Finding f)
    {
        if (!full())
            listed.push_back(std::move(f));
        else
            ++unlisted;
    }
};

/// Adds a finding to an inspection, or counts it once the inspection lists as many as it may.
void addFinding(Inspection& out, Finding f);

/// Reads one transmission text file as its bytes arrive, in pieces that may end anywhere
/// (inside a line, between CR and LF, inside a UTF-8 sequence). What it keeps does not grow
/// with the file: the line being read (cut at MAX_KEPT_LINE bytes), the records up to
/// MAX_KEPT_FIELDS fields, and the findings up to MAX_LISTED_FINDINGS.
class FileReader
{
public:
    FileReader(const QString& name, const InspectOptions& options, Inspection& out);

    /// The next bytes of the file.
    void add(QByteArrayView piece);
    /// Whether the rest of the file can change nothing (it is not a text file).
    bool done() const { return m_notText; }
    /// The end of the file: the checks of the whole file run, and the file and its
    /// findings join the inspection. A reader left unfinished adds nothing to it.
    void finish();

private:
    struct Pending
    {
        Finding finding;
        int fieldStart; // the field a finding about a field names, -1 for none
    };

    void finding(int line, const QString& text, const QString& record = {}, const QString& field = {},
                 const FieldSource& source = {})
    {
        Finding f{m_name, line, record, field, source, text};
        if (m_inRecord)
            m_pending.push_back(Pending{std::move(f), -1});
        else
            m_body.add(std::move(f));
    }
    void fieldFinding(const ParsedRecord& r, const ParsedField& f, const QString& text)
    {
        finding(r.line, text, r.type, f.item.isEmpty() ? f.name : f.item + QStringLiteral(" / ") + f.name, f.source);
        if (m_inRecord)
            m_pending.back().fieldStart = f.start;
    }

    void scan(const char* bytes, qsizetype size);
    void endLine(bool terminated);
    void readLine(const QString& text, qsizetype length, int line);
    void checkFrame();
    void notText();
    void readRecord(const QString& text, qsizetype length, int line);
    void parseFields(ParsedRecord& r, const RecordLayout& layout, const QString& text);
    void parseItems(ParsedRecord& r, const ItemGroup& group, const QString& text, bool checks);
    void checkField(const ParsedRecord& r, const ParsedField& f, const QString& allowed);
    void checkHeader(ParsedRecord& r);
    void placeInSection(const ParsedRecord& r);
    void resolve(ParsedRecord& r);
    void resolveItems(ParsedRecord& r, const base::CellSource* sheet);
    void addShare(const ParsedRecord& r);
    void checkEntity(const ParsedRecord& r);
    void keep(ParsedRecord&& r);
    void checkWholeFile();
    void publish();

    QString m_name;
    const InspectOptions& m_options;
    Inspection& m_out;
    Workbooks m_books;
    ParsedFile m_file;
    int m_section = 0;
    int m_lastIndex = -1; // position in the section order of the last header
    QString m_igop;

    // The line being read.
    QByteArray m_line; // its first MAX_KEPT_LINE bytes
    qsizetype m_lineLength = 0;
    qsizetype m_lineCRs = 0;
    char m_lastByte = 0;
    bool m_lineBlank = true; // only blanks past the bytes kept
    int m_lines = 0; // lines read whole
    qint64 m_bytes = 0;

    // What the bytes say about the encoding.
    bool m_notText = false;
    bool m_highBytes = false;
    int m_undefinedByte = -1;
    QStringDecoder m_utf8{QStringDecoder::Utf8};
    bool m_validUtf8 = true;

    bool m_nameBlank = false;
    bool m_afterEnd = false; // text found after "END"

    // The records: every one is checked, the first ones are kept.
    qint64 m_records = 0;
    qint64 m_keptFields = 0;
    bool m_firstIsHeader = false;
    int m_firstSection = 0;
    int m_firstLine = 0;
    std::set<int> m_sections;
    /// Table 19: the hundredths of the shares of each column and the line of its last share.
    std::map<QString, std::pair<int, int>> m_shares;
    int m_unknownShareColumns = 0;

    // The findings, in the order they are listed: those about the bytes and line ends of
    // the whole file first, then those found while reading, then those of the entity.
    std::optional<Finding> m_lastLineFinding;
    std::optional<Finding> m_lineEndFinding;
    BoundedFindings m_body;
    BoundedFindings m_entity;
    bool m_inRecord = false;
    /// The findings of the record being read; a finding about a field takes the origin the
    /// field has once the whole record is read.
    std::vector<Pending> m_pending;
};

} // namespace inspect::detail
