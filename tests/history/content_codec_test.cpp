#include <gtest/gtest.h>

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
    EXPECT_LT(history::lineDelta(base, oneChanged).size(), 4 + 8 + 60);
}
