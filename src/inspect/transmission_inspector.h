#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "base/cell_source.h"
#include "transmit/record_layouts.h"

class QIODevice;

namespace inspect {

using transmit::FieldKind;
using transmit::FieldSource;
using transmit::TransmissionFile;

/// Findings an inspection lists; past them one closing finding says how many more there are.
constexpr int MAX_LISTED_FINDINGS = 500;
/// Fields of the records a file keeps for the report, the viewer and the diff: over fifty
/// times those of a complete return, and some tens of megabytes. Records past them are
/// still read and checked; a finding at the first of them says so.
constexpr qint64 MAX_KEPT_FIELDS = 200000;

/// One field of a record as read from the file.
struct ParsedField
{
    QString name;
    int start = 0; // 1-based position in the line
    int width = 0;
    FieldKind kind = FieldKind::Text;
    QString raw;  // the characters of the field, as they stand
    QString item; // the item the field belongs to ("A015"), empty outside items
    /// Where the value came from; for a cell, `row` is 0 when the row could not be found.
    FieldSource source;

    /// The value as a person reads it: a text without its trailing blanks, a number
    /// without its leading zeros.
    QString value() const;
};

/// One line of a transmission file read as a record.
struct ParsedRecord
{
    int line = 0;     // 1-based line number in its file
    QString type;     // "T", "D01", "D15MNF" ...
    QString title;    // what the record carries
    int section = 0;  // the section the record stands in (0: before any header)
    int sourceRow = 0; // the grid row the record stands for, when known
    std::vector<ParsedField> fields;

    const ParsedField* field(const QString& name, const QString& item = {}) const;
    /// What tells this record apart from the others of its kind (row code, item code...).
    QString key() const;
};

/// A fault found in a file.
struct Finding
{
    QString file;
    int line = 0; // 0: the file or archive as a whole
    QString record;
    QString field;
    FieldSource source;
    QString text;

    /// "Export_X.txt, riga 12, D05, campo Colonna 3 (Tab5 riga 14 colonna 3): ..."
    QString describe() const;
};

/// One transmission text file read back.
struct ParsedFile
{
    QString name;
    TransmissionFile kind = TransmissionFile::Account;
    QStringList frame; // version, entity name, date, "BEGIN"
    bool ended = false; // the "END" line was found
    /// The records in file order, as many as MAX_KEPT_FIELDS allows.
    std::vector<ParsedRecord> records;
    /// Records read and checked but not kept, past MAX_KEPT_FIELDS.
    qint64 unkeptRecords = 0;

    /// The section numbers in file order.
    std::vector<int> sections() const;
};

struct Inspection
{
    std::vector<ParsedFile> files;
    /// Other entries of an archive, as they are named.
    QStringList otherEntries;
    /// The findings in order, at most MAX_LISTED_FINDINGS of them; when there were more, one
    /// closing finding after them counts the others.
    std::vector<Finding> findings;
    /// Findings found past those listed.
    qint64 unlistedFindings = 0;

    bool valid() const { return findings.empty(); }
    /// Every finding found, listed or not (the closing finding not counted).
    qint64 findingCount() const
    {
        return static_cast<qint64>(findings.size()) + unlistedFindings - (unlistedFindings > 0 ? 1 : 0);
    }
};

/// What the reader may consult besides the file itself. Every part is optional; without
/// it the checks that need it are left out.
struct InspectOptions
{
    /// The table workbooks the files were built from: finds the grid row of each record
    /// and checks the row and column codes against the tables.
    base::WorkbookLoader workbooks;
    /// Whether a cadastral code names an institution of the reference tables.
    std::function<bool(const QString& cadastralCode)> knownInstitution;
    /// Largest file (or archive entry) read, in bytes.
    qint64 maxFileSize = 64LL * 1024 * 1024;
    /// Fields of the records kept of each file (see MAX_KEPT_FIELDS).
    qint64 maxKeptFields = MAX_KEPT_FIELDS;
};

/// Reads a transmission text file or a transmission archive (told apart by content) and
/// validates it. Never writes anything; a file that cannot be read at all gives a
/// finding, not an exception.
Inspection inspectPath(const QString& path, const InspectOptions& options = {});
/// The same on the bytes of a file named `name`.
Inspection inspectBytes(const QString& name, const QByteArray& bytes, const InspectOptions& options = {});
/// The same on a text file (not an archive) read from an open device, piece by piece; a
/// device that yields more than `maxFileSize` bytes gives a finding and no file.
Inspection inspectDevice(const QString& name, QIODevice& device, const InspectOptions& options = {});

/// Kind of a difference between two inspections.
enum class ChangeKind { Changed, OnlyOld, OnlyNew };

struct FieldDifference
{
    ChangeKind change = ChangeKind::Changed;
    QString place; // "conto, sezione 5, D05 riga 'ABC123', voce 03, Primo valore"
    QString oldValue;
    QString newValue;
    FieldSource source;
    int oldLine = 0;
    int newLine = 0;
};

/// The fields that differ between two inspections: same file kind, section, record key,
/// item and field name compared; records present on one side only listed once. Records
/// a file did not keep are not compared: for each file kind with some, one difference
/// gives their numbers (old and new).
std::vector<FieldDifference> diffInspections(const Inspection& oldOne, const Inspection& newOne);

/// "Tab5 riga 14 colonna 3", "impostazione IGOP", or empty.
QString describeSource(const FieldSource& source);

} // namespace inspect
