#pragma once

#include <QString>

namespace transmit {

/// Width of every record of the account file and of the report file.
inline constexpr int ACCOUNT_RECORD_LENGTH = 4250;
inline constexpr int REPORT_RECORD_LENGTH = 800;

/// Builds one fixed-width record field by field. Fields are appended as they come; a
/// value that does not fit its field is written whole (a number with more digits, a
/// negative number with its sign), so the record comes out longer than its layout and
/// the writer's length test stops the build with the record's message.
class RecordBuilder
{
public:
    explicit RecordBuilder(const QString& start = {});

    /// A fixed text, as it stands.
    RecordBuilder& literal(const QString& text);
    RecordBuilder& literal(const char* text) { return literal(QString::fromLatin1(text)); }
    /// A text cut to `width` and filled with blanks on the right.
    RecordBuilder& text(const QString& value, int width);
    /// A whole number: rounded half away from zero, leading zeros to `digits`, no sign
    /// (a negative value keeps its "-" and so overflows the field).
    RecordBuilder& number(double value, int digits);
    /// A decimal with `intDigits` leading-zero integer digits, a comma and two decimals,
    /// rounded half away from zero ("000.00": 25.5 -> "025,50").
    RecordBuilder& decimal(double value, int intDigits);
    RecordBuilder& blanks(int count);
    RecordBuilder& zeros(int count);
    /// The flag of a choice index: 0 "S", 1 "N", anything else a blank.
    RecordBuilder& choice(int index);

    qsizetype length() const { return m_record.size(); }
    const QString& record() const { return m_record; }

private:
    QString m_record;
};

} // namespace transmit
