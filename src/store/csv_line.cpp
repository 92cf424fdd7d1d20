/*
 * Splits a line in one pass, with a flag telling whether the current character is inside quotes.
 * For example, A;"x;""y"; 3 gives the fields A, x;"y and 3.
 */
#include "store/csv_line.h"

namespace store {

std::optional<QStringList> splitCsvLine(const QString& line)
{
    QStringList fields;
    QString current;
    bool inQuotes = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar ch = line.at(i);
        if (inQuotes) {
            if (ch != u'"') {
                current += ch;
            } else if (i + 1 < line.size() && line.at(i + 1) == u'"') {
                current += ch;
                ++i;
            } else {
                inQuotes = false;
            }
        } else if (ch == u';') {
            fields << current.trimmed();
            // A quote opens a quoted field only when nothing but blanks precede it; in ab"c it is
            // an ordinary character.
            current.clear();
        } else if (ch == u'"' && current.trimmed().isEmpty()) {
            current.clear();
            inQuotes = true;
        } else {
            current += ch;
        }
    }
    if (inQuotes)
        return std::nullopt;
    // The last field has no semicolon after it, so an empty line gives one empty field.
    fields << current.trimmed();
    return fields;
}

} // namespace store
