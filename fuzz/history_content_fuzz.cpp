// libFuzzer target of the version history's content codec. The input is a stored content
// as the history reads it back: the content's size (4 bytes, big-endian, taken modulo
// 1 MiB), the length of a base content (2 bytes, big-endian), the base, then the stored
// bytes. They are decoded as a whole content and as a line delta against the base;
// nothing may crash, and nothing may come out larger than the size given, whatever size
// the bytes themselves name. Then the encoder must give back what it was given: the
// stored bytes taken as a text, compressed and as a delta against the base.
#include "fuzz_support.h"

#include "base/error.h"
#include "history/content_codec.h"

namespace {

constexpr quint32 SIZE_CAP = 1024 * 1024;

quint32 bigEndian(const QByteArray& bytes, int at, int width)
{
    quint32 value = 0;
    for (int i = 0; i < width; ++i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input = fuzz::bytesOf(data, size);
    if (input.size() < 6)
        return 0;
    const qint64 contentSize = bigEndian(input, 0, 4) % SIZE_CAP;
    const qsizetype baseLength = qMin(qsizetype(bigEndian(input, 4, 2)), input.size() - 6);
    const QByteArray base = input.mid(6, baseLength);
    const QByteArray stored = input.mid(6 + baseLength);

    for (const QByteArray* against : {static_cast<const QByteArray*>(nullptr), &base}) {
        const std::optional<QByteArray> decoded = history::decodeContent(stored, contentSize, against);
        if (decoded && decoded->size() != contentSize)
            std::abort();
    }
    if (const std::optional<QByteArray> whole = history::uncompress(stored, qsizetype(contentSize));
        whole && whole->size() > contentSize)
        std::abort();
    (void)history::applyLineDelta(base, stored);

    try {
        if (history::applyLineDelta(base, history::lineDelta(base, stored)) != stored)
            std::abort();
        history::Deflater deflater(1);
        if (history::uncompress(deflater.compress(stored), stored.size()) != stored)
            std::abort();
        const QByteArray delta = deflater.compress(history::lineDelta(base, stored));
        if (history::decodeContent(delta, stored.size(), &base) != stored)
            std::abort();
    } catch (const base::Error&) {
        std::abort();
    }
    return 0;
}
