/*
 * Converts between Windows-1252 bytes and QString with one table for 0x80 to 0x9F; outside that
 * block a byte equals its code point. Decoding indexes the table and encoding searches it in
 * reverse.
 */
#include "base/cp1252.h"

#include <array>

#include <QStringDecoder>

namespace base {

namespace {

// Unicode code points of the bytes 0x80 to 0x9F; the undefined ones keep their value.
constexpr std::array<char16_t, 32> HIGH_CONTROL_BLOCK = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

QString decodeCp1252(QByteArrayView bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        // Plain char may be signed; without the cast 0x80 would be negative and miss the range
        // test. As 128 it takes table entry 0, U+20AC.
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x80 && b <= 0x9F)
            text += QChar(HIGH_CONTROL_BLOCK[b - 0x80]);
        else
            text += QChar(static_cast<char16_t>(b));
    }
    return text;
}

QByteArray encodeCp1252(const QString& text, bool* ok)
{
    // One byte a character, written in place.
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char* out = bytes.data();
    bool allMapped = true;
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        // U+0080 to U+009F are left out here because they need the table: U+0081 is found at index
        // 1, but U+0085 is absent and becomes "?".
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            *out++ = static_cast<char>(u);
            continue;
        }
        bool found = false;
        for (std::size_t i = 0; i < HIGH_CONTROL_BLOCK.size(); ++i) {
            if (HIGH_CONTROL_BLOCK[i] == u) {
                *out++ = static_cast<char>(0x80 + i);
                found = true;
                break;
            }
        }
        // A character beyond U+FFFF arrives as two surrogates and gives two "?", so the output
        // still fills exactly text.size() bytes.
        if (!found) {
            *out++ = '?';
            allMapped = false;
        }
    }
    if (ok)
        *ok = allMapped;
    return bytes;
}

QString decodeUtf8OrCp1252(QByteArrayView bytes)
{
    // Stateless makes a sequence cut off at the end an error, not a remainder held for a next
    // call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return decodeCp1252(bytes);
}

} // namespace base
