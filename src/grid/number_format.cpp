/*
 * Turns cell values into display text by following a spreadsheet format code, and converts dates
 * to and from day serials. A number's code is split into sections, one is chosen by the sign of
 * the value, and its brackets are removed; what remains is treated as general, as a date or as a
 * digit pattern. Digit patterns are first parsed into a NumberPattern, then applied to the
 * absolute value, with any minus added last. The output is Italian: dots between thousands, a
 * decimal comma, Italian day and month names. No state is kept between calls.
 */
#include "grid/number_format.h"

#include <QLocale>
#include <QStringList>
#include <cmath>

#include "base/italian.h"

namespace grid {

namespace {

constexpr double MAX_SERIAL = 2958465.0; // 31/12/9999

/// Splits a format code on ";" outside quotes, brackets and escapes.
QStringList splitSections(const QString& format)
{
    QStringList sections;
    QString current;
    bool quoted = false;
    bool bracket = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar ch = format.at(i);
        // An escaped character is copied together with its backslash, so an escaped ";" does not
        // split and an escaped quote does not open a literal. Quotes and backslashes stay in the
        // sections because later steps still need them.
        if (!quoted && !bracket && ch == u'\\' && i + 1 < format.size()) {
            current += ch;
            current += format.at(++i);
            continue;
        }
        if (ch == u'"' && !bracket)
            quoted = !quoted;
        else if (ch == u'[' && !quoted)
            bracket = true;
        else if (ch == u']' && !quoted)
            bracket = false;
        if (ch == u';' && !quoted && !bracket) {
            sections << current;
            current.clear();
            continue;
        }
        current += ch;
    }
    // The last section is added even when empty, so the list always has a front().
    sections << current;
    return sections;
}

/// The section without colour and condition brackets.
QString stripBrackets(const QString& section)
{
    QString out;
    bool quoted = false;
    bool bracket = false;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar ch = section.at(i);
        if (!quoted && !bracket && ch == u'\\' && i + 1 < section.size()) {
            out += ch;
            out += section.at(++i);
            continue;
        }
        if (ch == u'"' && !bracket)
            quoted = !quoted;
        if (!quoted && ch == u'[') {
            bracket = true;
            continue;
        }
        if (bracket) {
            if (ch == u']')
                bracket = false;
            continue;
        }
        out += ch;
    }
    return out;
}

/// The section with quoted and escaped literals removed, lower case: what decides its kind.
QString codeLetters(const QString& section)
{
    QString out;
    bool quoted = false;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar ch = section.at(i);
        if (ch == u'"') {
            quoted = !quoted;
            continue;
        }
        if (quoted)
            continue;
        // The character after "_" or "*" is a width or a fill, not a code letter, so it must not
        // count towards the kind of the section.
        if ((ch == u'\\' || ch == u'_' || ch == u'*') && i + 1 < section.size()) {
            ++i;
            continue;
        }
        out += ch.toLower();
    }
    return out;
}

bool sectionIsDate(const QString& section)
{
    // Brackets go first: the "d" in [Red] would otherwise make "[Red]0" a date.
    const QString letters = codeLetters(stripBrackets(section));
    if (letters == u"general")
        return false;
    for (const QChar ch : letters) {
        if (ch == u'd' || ch == u'm' || ch == u'y' || ch == u'h' || ch == u's')
            return true;
    }
    return false;
}

QString formatDateSection(double value, const QString& section)
{
    // A serial with no date, such as a negative one, is shown as a row of "#".
    const std::optional<QDate> date = serialToDate(value);
    if (!date)
        return QString(11, u'#');
    // The fraction is the time of day: 0.75 gives 64800 seconds, which is 18 hours.
    const double dayFraction = value - std::floor(value);
    const int seconds = static_cast<int>(std::lround(dayFraction * 86400.0)) % 86400;
    const QLocale italian(QLocale::Italian, QLocale::Italy);
    QString out;
    bool quoted = false;
    bool afterHour = false;
    // The loop has no step of its own: each branch advances by what it consumed, a whole run of
    // equal letters at a time.
    for (qsizetype i = 0; i < section.size();) {
        const QChar ch = section.at(i);
        if (ch == u'"') {
            quoted = !quoted;
            ++i;
            continue;
        }
        if (quoted) {
            out += ch;
            ++i;
            continue;
        }
        if (ch == u'\\' && i + 1 < section.size()) {
            out += section.at(i + 1);
            i += 2;
            continue;
        }
        const QChar lower = ch.toLower();
        qsizetype run = 1;
        // The length of the run selects the form: for day 5, "d" gives 5 and "dd" gives 05, while
        // three letters give the short name and more the long one.
        while (i + run < section.size() && section.at(i + run).toLower() == lower)
            ++run;
        if (lower == u'd') {
            if (run == 1)
                out += QString::number(date->day());
            else if (run == 2)
                out += QStringLiteral("%1").arg(date->day(), 2, 10, QLatin1Char('0'));
            else if (run == 3)
                out += italian.dayName(date->dayOfWeek(), QLocale::ShortFormat);
            else
                out += italian.dayName(date->dayOfWeek(), QLocale::LongFormat);
        } else if (lower == u'm' && afterHour && run <= 2) {
            const int minutes = (seconds / 60) % 60;
            out += run == 1 ? QString::number(minutes)
                            : QStringLiteral("%1").arg(minutes, 2, 10, QLatin1Char('0'));
        } else if (lower == u'm') {
            if (run == 1)
                out += QString::number(date->month());
            else if (run == 2)
                out += QStringLiteral("%1").arg(date->month(), 2, 10, QLatin1Char('0'));
            else if (run == 3)
                out += italian.monthName(date->month(), QLocale::ShortFormat);
            else
                out += italian.monthName(date->month(), QLocale::LongFormat);
        } else if (lower == u'y') {
            out += run <= 2 ? QStringLiteral("%1").arg(date->year() % 100, 2, 10, QLatin1Char('0'))
                            : QString::number(date->year());
        } else if (lower == u'h') {
            const int hours = seconds / 3600;
            out +=
                run == 1 ? QString::number(hours) : QStringLiteral("%1").arg(hours, 2, 10, QLatin1Char('0'));
            afterHour = true;
            i += run;
            continue;
        } else if (lower == u's') {
            const int secs = seconds % 60;
            out += run == 1 ? QString::number(secs) : QStringLiteral("%1").arg(secs, 2, 10, QLatin1Char('0'));
        } else {
            out += QString(run, ch);
        }
        // "m" means minutes only after an hour, and just a colon, a blank or literal text may
        // stand between them. In "hh:mm dd/mm" the first "mm" is minutes and clears the flag here,
        // so the second is the month. The hour branch skips this line to keep the flag it has just
        // set.
        if (lower != u':' && lower != u' ')
            afterHour = afterHour && (lower == u'h');
        i += run;
    }
    return out;
}

/// A numeric section split into the literal text before, the digit pattern and the
/// literal text after.
struct NumberPattern
{
    QString prefix;
    QString suffix;
    // Only the count of "0" is used from these: it is the least number of integer digits shown.
    QString intPlaceholders;
    // One character per decimal place: the length sets the rounding, and each character decides
    // what a trailing zero becomes.
    QString decPlaceholders;
    bool hasDecimalPoint = false;
    bool thousands = false;
    int percent = 0;
    int scale = 0; ///< trailing commas: divide by 1000 each
};

bool isPlaceholder(QChar ch)
{
    return ch == u'0' || ch == u'#' || ch == u'?';
}

// A comma's meaning depends on what follows, so commas wait in pendingCommas. In "#,##0," the
// first is followed by a placeholder and turns on grouping, while the last ends the section and
// scales by 1000, so 1234567 shows as 1.235.
NumberPattern parseNumberSection(const QString& section)
{
    NumberPattern p;
    bool seenDigit = false;
    bool quoted = false;
    int pendingCommas = 0;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar ch = section.at(i);
        QString literal;
        if (ch == u'"') {
            quoted = !quoted;
            continue;
        }
        if (quoted) {
            literal = ch;
        } else if (ch == u'\\' && i + 1 < section.size()) {
            literal = section.at(++i);
        } else if (ch == u'_' && i + 1 < section.size()) {
            // The reserved width becomes a single blank, whatever character was named.
            ++i;
            literal = QStringLiteral(" ");
        } else if (ch == u'*' && i + 1 < section.size()) {
            // A fill character is dropped together with its "*", since the text has no column
            // width to fill.
            ++i;
            continue;
        } else if (isPlaceholder(ch)) {
            if (pendingCommas > 0) {
                p.thousands = true;
                pendingCommas = 0;
            }
            seenDigit = true;
            if (p.hasDecimalPoint)
                p.decPlaceholders += ch;
            else
                p.intPlaceholders += ch;
            continue;
        } else if (ch == u'.' && !p.hasDecimalPoint) {
            p.hasDecimalPoint = true;
            // The point counts as a digit, so that text after it goes to the suffix even when no
            // placeholder came first.
            seenDigit = true;
            continue;
        } else if (ch == u',' && seenDigit) {
            ++pendingCommas;
            continue;
        } else if (ch == u'%') {
            ++p.percent;
            literal = ch;
        } else {
            literal = ch;
        }
        // Literal text settles waiting commas as scaling: in 0,"k" the comma divides by 1000, and
        // 5000 shows as 5k.
        if (pendingCommas > 0) {
            p.scale += pendingCommas;
            pendingCommas = 0;
        }
        if (seenDigit)
            p.suffix += literal;
        else
            p.prefix += literal;
    }
    p.scale += pendingCommas;
    return p;
}

QString applyNumberPattern(double value, const NumberPattern& p)
{
    // Scaling comes before rounding, so the decimals count in what is shown: 0.256 with "0%"
    // becomes 25.6 and then 26%.
    double v = value * std::pow(100.0, p.percent) / std::pow(1000.0, p.scale);
    const int decimals = static_cast<int>(p.decPlaceholders.size());
    v = base::roundHalfAwayFromZero(v, decimals);
    // A finite value can still overflow when multiplied by powers of 100, so the test is made on
    // the scaled result.
    if (!std::isfinite(v) || std::fabs(v) >= 1e300)
        return QString(11, u'#');
    const QString digits = QString::number(std::fabs(v), 'f', decimals);
    const qsizetype dot = digits.indexOf(u'.');
    QString intDigits = dot >= 0 ? digits.left(dot) : digits;
    QString decDigits = dot >= 0 ? digits.mid(dot + 1) : QString();

    const qsizetype minInt = p.intPlaceholders.count(u'0');
    // Without a "0" before the point a zero integer part disappears: 0.5 with "#.00" shows as
    // ",50".
    if (intDigits == u"0" && minInt == 0)
        intDigits.clear();
    // Padding precedes grouping, so added zeros are grouped too: 7 with "0,000" shows as 0.007.
    while (intDigits.size() < minInt)
        intDigits.prepend(u'0');
    if (p.thousands) {
        // Working from the right keeps the remaining positions valid after each insertion: in
        // 1234567 the dots go in at 4, then at 1.
        for (qsizetype i = intDigits.size() - 3; i > 0; i -= 3)
            intDigits.insert(i, u'.');
    }
    // Optional decimals: '#' drops trailing zeros, '?' turns them into blanks.
    for (qsizetype i = decDigits.size() - 1; i >= 0 && decDigits.at(i) == u'0'; --i) {
        // Digits and placeholders share an index because exactly one digit was printed per
        // placeholder. With "0.0##", 1.5 is printed as 1.500, loses two zeros and stops at the 5.
        const QChar ph = p.decPlaceholders.at(i);
        if (ph == u'#')
            decDigits.chop(1);
        else if (ph == u'?')
            decDigits[i] = u' ';
        else
            break;
    }
    QString number = intDigits;
    // The comma stays even when every decimal was dropped: 3 with "0.##" shows as "3,".
    if (p.hasDecimalPoint)
        number += u',' + decDigits;
    return p.prefix + number + p.suffix;
}

} // namespace

double dateToSerial(const QDate& date)
{
    // Day 0 is 30/12/1899, which makes 1/1/2000 serial 36526.
    return static_cast<double>(QDate(1899, 12, 30).daysTo(date));
}

std::optional<QDate> serialToDate(double serial)
{
    // Serials below 1 have no date, so a bare time such as 0.5 has none either. The fraction added
    // to the maximum admits times on the last day.
    if (!std::isfinite(serial) || serial < 1.0 || serial > MAX_SERIAL + 0.99999)
        return std::nullopt;
    return QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(serial)));
}

bool isGeneralFormat(const QString& format)
{
    return format.isEmpty() || format.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0;
}

bool isTextFormat(const QString& format)
{
    return format == u"@";
}

bool isDateFormat(const QString& format)
{
    // The first section alone decides here, whereas formatNumber tests the section it has chosen
    // for the value.
    return !isGeneralFormat(format) && sectionIsDate(splitSections(format).front());
}

bool isPercentFormat(const QString& format)
{
    if (isGeneralFormat(format) || isDateFormat(format))
        return false;
    // Parsing the section, rather than searching it for "%", leaves out quoted and escaped percent
    // signs.
    return parseNumberSection(stripBrackets(splitSections(format).front())).percent > 0;
}

QString formatNumber(double value, const QString& format)
{
    if (!std::isfinite(value))
        return errorDisplayText(ErrorValue::Num);
    if (isGeneralFormat(format) || isTextFormat(format))
        return base::formatGeneralNumber(value);
    const QStringList sections = splitSections(format);
    QString section = sections.front();
    bool autoMinus = value < 0;
    double magnitude = value;
    // A section for negatives brings its own sign, so the value loses its minus: -5 with "0;(0)"
    // shows as (5). An empty second section is ignored, and the first is used with an automatic
    // minus.
    if (value < 0 && sections.size() >= 2 && !sections.at(1).isEmpty()) {
        section = sections.at(1);
        magnitude = -value;
        autoMinus = false;
    } else if (value == 0 && sections.size() >= 3 && !sections.at(2).isEmpty()) {
        section = sections.at(2);
    }
    section = stripBrackets(section);
    if (codeLetters(section) == u"general")
        return base::formatGeneralNumber(value);
    // A date section receives the value with its sign, so a negative number ends up as "#"
    // characters.
    if (sectionIsDate(section))
        return formatDateSection(value, section);
    const NumberPattern pattern = parseNumberSection(section);
    QString text = applyNumberPattern(std::fabs(magnitude), pattern);
    // A value that rounds to zero shows no minus sign.
    const int decimals = static_cast<int>(pattern.decPlaceholders.size());
    // This repeats the scaling and rounding of applyNumberPattern and must stay in step with it.
    // With "0", -0.4 rounds to 0 and is shown without a minus.
    const double shown = base::roundHalfAwayFromZero(
        std::fabs(magnitude) * std::pow(100.0, pattern.percent) / std::pow(1000.0, pattern.scale), decimals);
    // The minus goes before the whole text, prefix included.
    if (autoMinus && shown != 0.0)
        text.prepend(u'-');
    return text;
}

QString formatValue(const CellValue& value, const QString& format)
{
    switch (value.kind) {
    case CellValue::Kind::Empty:
        return QString();
    case CellValue::Kind::Number:
        return formatNumber(value.number, format);
    case CellValue::Kind::Error:
        return errorDisplayText(value.error);
    case CellValue::Kind::Text: {
        const QStringList sections = splitSections(format);
        // Text follows the fourth section alone; with fewer sections it is shown unchanged,
        // whatever the format.
        if (sections.size() < 4)
            return value.text;
        QString out;
        bool quoted = false;
        // Each "@" outside quotes stands for the text and the quotes themselves are dropped: with
        // "n. "@ as fourth section, the text 7 shows as n. 7.
        for (const QChar ch : stripBrackets(sections.at(3))) {
            if (ch == u'"')
                quoted = !quoted;
            else if (ch == u'@' && !quoted)
                out += value.text;
            else
                out += ch;
        }
        return out;
    }
    }
    return QString();
}

} // namespace grid
