/*
 * Checks the stored forms of a history content, partly by comparing them with Qt's own qCompress,
 * qUncompress and SHA-256. Contents go forward through a digest, a line delta and a Deflater, and
 * come back through applyLineDelta, uncompress and decodeContent, which must give the same bytes
 * or nothing. The inputs come from two repeatable generators, one of text that compresses well and
 * one of bytes that do not.
 */
#include <gtest/gtest.h>

#include <optional>

#include <QCryptographicHash>
#include <QRandomGenerator>

#include "history/content_codec.h"

namespace {

QByteArray tableLike(int lines)
{
    QByteArray out;
    for (int i = 0; i < lines; ++i)
        out += "{\"cella\":\"C" + QByteArray::number(i) + "\",\"valore\":" + QByteArray::number(i * 37 % 1000) + "}\n";
    return out;
}

QByteArray noise(int size)
{
    // The fixed seed gives the same bytes on each run; the loop fills the whole buffer, which
    // starts uninitialized.
    QByteArray out(size, Qt::Uninitialized);
    QRandomGenerator generator(7);
    for (char& c : out)
        c = char(generator.bounded(256));
    return out;
}

} // namespace

TEST(ContentCodec, TheDigestIsSha256AsEarlierHistoriesStoredIt)
{
    for (const QByteArray& bytes : {QByteArray(), QByteArray("Tab1"), tableLike(2000), noise(70001)})
        EXPECT_EQ(history::contentDigest(bytes), QCryptographicHash::hash(bytes, QCryptographicHash::Sha256));
}

TEST(ContentCodec, OneStreamCompressesEveryContentAsQCompressDoes)
{
    history::Deflater deflater(1);
    // Several rounds through the same stream: what one call leaves must not leak into the next.
    for (int round = 0; round < 2; ++round) {
        for (const QByteArray& bytes : {tableLike(1500), QByteArray(), QByteArray("x"), noise(100000), tableLike(3)}) {
            const QByteArray packed = deflater.compress(bytes);
            EXPECT_EQ(packed, qCompress(bytes, 1));
            EXPECT_EQ(qUncompress(packed), bytes);
        }
    }
}

TEST(ContentCodec, ALineDeltaHoldsTheDifferingLinesAndRebuildsTheContent)
{
    const QByteArray base = tableLike(50);
    QByteArray oneChanged = base;
    oneChanged.replace("\"valore\":74}", "\"valore\":75}");
    struct Case
    {
        const char* name;
        QByteArray was;
        QByteArray now;
    };
    // The cut before C10 falls inside its line, so that case ends in a fragment without a newline.
    const Case cases[] = {
        {"identical", base, base},
        {"one line changed", base, oneChanged},
        {"lines added", base, base + tableLike(3)},
        {"lines removed", base, base.left(base.indexOf("C10"))},
        {"no final newline", base, base.chopped(1)},
        {"newline added", base.chopped(1), base},
        {"from nothing", QByteArray(), base},
        {"to nothing", base, QByteArray()},
        {"blank lines", QByteArray("\n\n"), QByteArray("\n\nx\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray delta = history::lineDelta(c.was, c.now);
        EXPECT_EQ(history::applyLineDelta(c.was, delta), c.now);
    }
    // Only the count for an identical content; the one line, for one changed line.
    EXPECT_EQ(history::lineDelta(base, base).size(), 4);
    // The changed line takes 27 bytes with its newline; a delta under 72 cannot hold the whole
    // table, which takes over 1300.
    EXPECT_LT(history::lineDelta(base, oneChanged).size(), 4 + 8 + 60);
}

TEST(ContentCodec, StoredBytesReadBackOnlyWholeAndWithinTheSizeAllowed)
{
    const QByteArray text = tableLike(200);
    const QByteArray packed = qCompress(text, 1);
    // qCompress puts the size before the stream as four big-endian bytes. The text is 5872 bytes,
    // 0x16F0, so one more or one less changes the last of them, F0, without a carry.
    QByteArray claimsMore = packed;
    claimsMore[3] = char(claimsMore[3] + 1);
    QByteArray claimsLess = packed;
    claimsLess[3] = char(claimsLess[3] - 1);
    QByteArray flipped = packed;
    flipped[packed.size() / 2] = char(~flipped[packed.size() / 2]);
    struct Case
    {
        const char* what;
        QByteArray packed;
        qsizetype maxSize;
        std::optional<QByteArray> bytes;
    };
    // Where the stream disagrees with the named size, the limit is wide enough for that size, so
    // the refusal comes from the stream and not from the limit. Arrays with zero bytes are given
    // their length, since a C string would end at the first zero.
    const Case cases[] = {
        {"whole", packed, text.size(), text},
        {"empty, as qCompress writes it", qCompress(QByteArray()), 0, QByteArray()},
        {"larger than allowed", packed, text.size() - 1, std::nullopt},
        {"a size of 4 GB named", QByteArray("\xff\xff\xff\xff") + packed.mid(4), 1 << 20, std::nullopt},
        {"the stream cut short", packed.chopped(5), text.size(), std::nullopt},
        {"the stream holding less than named", claimsMore, text.size() + 1, std::nullopt},
        {"the stream holding more than named", claimsLess, text.size(), std::nullopt},
        {"a byte changed", flipped, text.size(), std::nullopt},
        {"no size", QByteArray("\0\0", 2), 10, std::nullopt},
        {"a size and nothing else", QByteArray("\0\0\0\x05", 4), 10, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(history::uncompress(c.packed, c.maxSize), c.bytes);
    }

    // A delta reads back against its base, to the size stored with it.
    history::Deflater deflater(1);
    const QByteArray base = tableLike(50);
    const QByteArray now = tableLike(52);
    const QByteArray delta = deflater.compress(history::lineDelta(base, now));
    // The size passed is that of the rebuilt content, not of the delta; a null base means the
    // bytes hold the content whole.
    EXPECT_EQ(history::decodeContent(delta, now.size(), &base), now);
    EXPECT_EQ(history::decodeContent(delta, now.size() - 1, &base), std::nullopt);
    EXPECT_EQ(history::decodeContent(deflater.compress(now), now.size(), nullptr), now);
    EXPECT_EQ(history::decodeContent(deflater.compress(now), -1, nullptr), std::nullopt);
}
