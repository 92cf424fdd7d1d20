#pragma once

// The file reader of the inspector, shared by its source files only: the reading and
// validation of a transmission file (file_reader.cpp) and the search of where each value
// came from in the workbooks (value_sources.cpp).

#include <map>
#include <memory>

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

} // namespace inspect::detail
