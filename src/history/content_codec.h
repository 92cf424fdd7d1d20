#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <optional>
#include <zlib.h>

namespace history {

/// The SHA-256 digest of `bytes` (32 bytes), by the machine's fastest implementation.
QByteArray contentDigest(QByteArrayView bytes);

/// A content stored as the lines that differ from a whole content of the same file: a
/// table's file holds one cell per line, so a save that changes a few cells costs a few
/// lines. Format (QDataStream): the line count, then for each differing line its index
/// and its bytes.
QByteArray lineDelta(QByteArrayView base, QByteArrayView bytes);
/// The content `delta` describes against `base`; empty when the delta does not read.
QByteArray applyLineDelta(const QByteArray& base, const QByteArray& delta);

/// The bytes `packed` stands for, in the layout Deflater::compress() writes, when its zlib
/// stream reads back whole to exactly the size it names and that size is at most `maxSize`;
/// nothing otherwise. The size named in the first four bytes is never trusted beyond
/// `maxSize`, so damaged bytes cannot make it allocate more. Throws base::Error only when
/// zlib cannot start.
std::optional<QByteArray> uncompress(QByteArrayView packed, qsizetype maxSize);

/// One stored content read back: `data` as stored (compressed), the whole content when
/// `base` is null, else a line delta against `*base`; `size` is the content's size in bytes,
/// which bounds what is decompressed. Nothing when `data` does not read back or does not
/// give `size` bytes. Arbitrary bytes are safe here: the size bounds every allocation.
std::optional<QByteArray> decodeContent(QByteArrayView data, qint64 size, const QByteArray* base);

/// Compresses into the layout qUncompress reads (the uncompressed size in four big-endian
/// bytes, then a zlib stream), with one zlib stream kept for every call: a history write
/// compresses a few hundred bytes, where setting up a fresh stream would cost more than
/// the compression itself.
class Deflater
{
public:
    explicit Deflater(int level);
    ~Deflater();
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    /// Throws base::Error when zlib fails.
    QByteArray compress(QByteArrayView bytes);

private:
    z_stream m_stream{};
    int m_level;
    bool m_ready = false;
};

} // namespace history
