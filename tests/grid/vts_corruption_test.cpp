/*
 * Damages the bytes of a valid .vts file at random and checks that parseVts either throws a
 * WorkbookError naming the file or returns data that can be used. The bytes come from a workbook
 * with many features, so the damage can strike many parts of the format. Accepted data must load
 * through setData and come out equal after being written and parsed again. Another kind of
 * exception is not caught and fails the test.
 */
#include <random>

#include <gtest/gtest.h>

#include "grid/vts_reader.h"
#include "grid/vts_writer.h"
#include "grid/workbook.h"
#include "grid_fixtures.h"

using namespace grid;

namespace {

/// One random damage of the kinds a disk, a copy or a hand edit does: flipped bytes,
/// cut ends, removed or repeated pieces, inserted junk, digits turned into huge or
/// negative numbers, quotes and brackets dropped.
QByteArray corrupt(QByteArray bytes, std::mt19937& rng)
{
    // Gives an index from 0 to n - 1. The distribution needs a lower bound no greater than the
    // upper one, hence the max.
    auto pick = [&](qsizetype n) {
        return std::uniform_int_distribution<qsizetype>(0, std::max<qsizetype>(n - 1, 0))(rng);
    };
    const int kind = std::uniform_int_distribution<int>(0, 7)(rng);
    const qsizetype at = pick(bytes.size());
    switch (kind) {
    case 0:
        for (int i = 0; i < 4; ++i)
            bytes[pick(bytes.size())] = static_cast<char>(rng());
        break;
    case 1:
        bytes.truncate(at);
        break;
    case 2:
        bytes.remove(at, pick(64) + 1);
        break;
    case 3:
        bytes.insert(at, bytes.mid(pick(bytes.size()), pick(200) + 1));
        break;
    case 4: {
        QByteArray junk;
        for (int i = 0; i < 16; ++i)
            junk += static_cast<char>(rng());
        bytes.insert(at, junk);
        break;
    }
    case 5: {
        // Looks for one random digit from the chosen place on and puts a negative or a 30-digit
        // number in its stead. When the digit does not occur there, the bytes stay as they are.
        const qsizetype digit = bytes.indexOf(QByteArray::number(static_cast<int>(pick(10))), at);
        if (digit >= 0)
            bytes.replace(digit, 1,
                          rng() % 2 ? QByteArray("-99999999") : QByteArray("123456789012345678901234567890"));
        break;
    }
    case 6: {
        const qsizetype quote = bytes.indexOf('"', at);
        if (quote >= 0)
            bytes.remove(quote, 1);
        break;
    }
    default: {
        const qsizetype bracket = bytes.indexOf(rng() % 2 ? '[' : '{', at);
        if (bracket >= 0)
            bytes.replace(bracket, 1, rng() % 2 ? QByteArray("[[[[[[[[[[[[") : QByteArray("\"x\""));
        break;
    }
    }
    return bytes;
}

} // namespace

TEST(VtsCorruption, RandomDamageGivesAWorkbookErrorOrValidData)
{
    Workbook wb;
    gridtest::buildRichWorkbook(wb);
    const QByteArray original = serializeVts(wb.data());
    std::mt19937 rng(20161231);
    int refused = 0;
    for (int round = 0; round < 1500; ++round) {
        // Each round starts from the undamaged bytes, so damage adds up only within a round, one
        // to three times.
        QByteArray bytes = original;
        const int damages = 1 + static_cast<int>(rng() % 3);
        for (int i = 0; i < damages; ++i)
            bytes = corrupt(bytes, rng);
        try {
            const WorkbookData data = parseVts(bytes, QStringLiteral("Tab1.vts"));
            // What is accepted is valid: it loads, and writes back to the same data.
            Workbook loaded;
            loaded.setData(data);
            EXPECT_TRUE(parseVts(serializeVts(data), QStringLiteral("Tab1.vts")) == data)
                << "round " << round;
        } catch (const WorkbookError& e) {
            ++refused;
            EXPECT_TRUE(e.userText().contains(QStringLiteral("Tab1.vts"))) << "round " << round;
        }
    }
    // A reader that accepted nearly everything could pass the checks in the loop; this lower bound
    // on refusals catches it.
    EXPECT_GT(refused, 1000) << "most damage is noticed";
}
