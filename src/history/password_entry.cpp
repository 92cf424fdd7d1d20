#include "history/password_entry.h"

#include <QByteArrayView>
#include <vector>

#include "store/entity_settings.h"

namespace history {

namespace {

const QByteArrayView LOGIN_SECTION("LOGIN");
const QByteArrayView PASSWORD_KEY("PASSWORD");
const QByteArrayView BYTE_ORDER_MARK("\xEF\xBB\xBF");

enum class Kind { Other, Section, Entry };

/// One line of a settings file as the settings reader sees it. A line ends at LF, CR LF or
/// CR alone; `end` is where its line break starts, `next` where the next line starts.
struct SettingsLine
{
    qsizetype begin = 0;
    qsizetype end = 0;
    qsizetype next = 0;
    Kind kind = Kind::Other;
    QByteArrayView name;    ///< a section's name or an entry's key, blanks around removed
    QByteArrayView section; ///< the section the line is in
};

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

QByteArrayView trimmed(QByteArrayView text)
{
    while (!text.isEmpty() && isBlank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    return text;
}

bool sameName(QByteArrayView a, QByteArrayView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

/// A section line is "[name]" with anything after the bracket; an entry is "key=value"
/// with a key; comments (";", "#") and every other line are neither.
void classify(SettingsLine& line, QByteArrayView text)
{
    text = trimmed(text);
    if (text.startsWith('[')) {
        const qsizetype close = text.indexOf(']');
        if (close > 0) {
            line.kind = Kind::Section;
            line.name = trimmed(text.sliced(1, close - 1));
        }
        return;
    }
    if (text.startsWith(';') || text.startsWith('#'))
        return;
    const qsizetype equals = text.indexOf('=');
    if (equals > 0) {
        line.kind = Kind::Entry;
        line.name = trimmed(text.first(equals));
    }
}

std::vector<SettingsLine> settingsLines(QByteArrayView text)
{
    std::vector<SettingsLine> out;
    QByteArrayView section;
    qsizetype pos = 0;
    while (pos < text.size()) {
        SettingsLine line;
        line.begin = pos;
        line.end = pos;
        while (line.end < text.size() && text[line.end] != '\n' && text[line.end] != '\r')
            ++line.end;
        line.next = line.end;
        if (line.next < text.size()) {
            const bool crLf = text[line.next] == '\r' && line.next + 1 < text.size() && text[line.next + 1] == '\n';
            line.next += crLf ? 2 : 1;
        }
        QByteArrayView content = text.sliced(line.begin, line.end - line.begin);
        // The reader drops a byte-order mark at the start of the file only.
        if (pos == 0 && content.startsWith(BYTE_ORDER_MARK))
            content = content.sliced(BYTE_ORDER_MARK.size());
        classify(line, content);
        if (line.kind == Kind::Section)
            section = line.name;
        line.section = section;
        out.push_back(line);
        pos = line.next;
    }
    return out;
}

bool isPasswordEntry(const SettingsLine& line)
{
    return line.kind == Kind::Entry && sameName(line.section, LOGIN_SECTION) && sameName(line.name, PASSWORD_KEY);
}

QByteArrayView lineBreak(QByteArrayView text, const SettingsLine& line)
{
    return text.sliced(line.end, line.next - line.end);
}

/// The line break the file uses, for a line added after its last one.
QByteArrayView firstLineBreak(QByteArrayView text, const std::vector<SettingsLine>& lines)
{
    for (const SettingsLine& line : lines) {
        if (line.next > line.end)
            return lineBreak(text, line);
    }
    return {};
}

} // namespace

bool holdsPassword(const QString& file)
{
    return file.compare(store::entitySettingsFileName(), Qt::CaseInsensitive) == 0;
}

QByteArray withoutPassword(const QString& file, const QByteArray& bytes)
{
    if (!holdsPassword(file))
        return bytes;
    QByteArray out;
    bool removed = false;
    for (const SettingsLine& line : settingsLines(bytes)) {
        if (isPasswordEntry(line))
            removed = true;
        else
            out.append(bytes.constData() + line.begin, line.next - line.begin);
    }
    return removed ? out : bytes;
}

QByteArray settingsVersionForRestore(const QString& file, const QByteArray& version, const QByteArray& current)
{
    if (!holdsPassword(file))
        return version;
    QByteArray out = withoutPassword(file, version);

    // The entry the settings reader takes is the last one; with it, the key before it in its
    // section and the section's own line.
    const std::vector<SettingsLine> now = settingsLines(current);
    QByteArray entry;
    QByteArray anchor;
    QByteArray header = QByteArrayLiteral("[LOGIN]");
    QByteArrayView previousKey;
    QByteArrayView sectionLine;
    for (const SettingsLine& line : now) {
        if (line.kind == Kind::Section) {
            previousKey = {};
            sectionLine = QByteArrayView(current).sliced(line.begin, line.end - line.begin);
            if (line.begin == 0 && sectionLine.startsWith(BYTE_ORDER_MARK))
                sectionLine = sectionLine.sliced(BYTE_ORDER_MARK.size());
        } else if (isPasswordEntry(line)) {
            entry = current.sliced(line.begin, line.end - line.begin);
            anchor = previousKey.toByteArray();
            if (!sectionLine.isEmpty())
                header = sectionLine.toByteArray();
        } else if (line.kind == Kind::Entry) {
            previousKey = line.name;
        }
    }
    if (entry.isEmpty())
        return out;

    const std::vector<SettingsLine> lines = settingsLines(out);
    QByteArray fallbackBreak = firstLineBreak(out, lines).toByteArray();
    if (fallbackBreak.isEmpty())
        fallbackBreak = firstLineBreak(current, now).toByteArray();
    if (fallbackBreak.isEmpty())
        fallbackBreak = QByteArrayLiteral("\n");

    std::size_t after = lines.size();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].kind != Kind::Section || !sameName(lines[i].name, LOGIN_SECTION))
            continue;
        after = i;
        for (std::size_t j = i + 1; j < lines.size() && lines[j].kind != Kind::Section; ++j) {
            if (!anchor.isEmpty() && lines[j].kind == Kind::Entry && sameName(lines[j].name, anchor)) {
                after = j;
                break;
            }
        }
        break;
    }
    if (after == lines.size()) {
        if (!out.isEmpty() && !out.endsWith('\n') && !out.endsWith('\r'))
            out += fallbackBreak;
        out += header + fallbackBreak + entry + fallbackBreak;
        return out;
    }
    const SettingsLine& place = lines[after];
    if (place.next > place.end)
        out.insert(place.next, entry + lineBreak(out, place).toByteArray());
    else
        out.insert(place.end, fallbackBreak + entry);
    return out;
}

} // namespace history
