#pragma once

#include <QByteArray>
#include <QByteArrayView>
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
