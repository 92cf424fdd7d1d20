#include "history/content_codec.h"

#include <limits>
#include <openssl/evp.h>

#include <QDataStream>
#include <QIODevice>
#include <QList>

#include "base/error.h"

namespace history {

namespace {

/// The line of `text` that starts at `from`, and where the next one starts (past the end
/// when this is the last).
struct Line
{
    QByteArrayView bytes;
    qsizetype next = 0;
};

Line lineAt(QByteArrayView text, qsizetype from)
{
    qsizetype end = text.indexOf('\n', from);
    if (end < 0)
        end = text.size();
    return {text.sliced(from, end - from), end + 1};
}

/// The most bytes a line delta of a content of `size` bytes takes: the count, and for
/// every line (one more than its line breaks) its index, its length and its bytes.
qint64 maxLineDeltaSize(qint64 size)
{
    constexpr qint64 limit = std::numeric_limits<qint64>::max() / 16;
    return size > limit ? std::numeric_limits<qint64>::max() : 4 + 8 * (size + 1) + size;
}

/// Ends a zlib inflate stream whichever way its use ends.
class InflateStream
{
public:
    InflateStream()
    {
        if (inflateInit(&m_stream) != Z_OK)
            throw base::Error(
                QStringLiteral("Impossibile decomprimere un file dello storico delle versioni: memoria insufficiente."));
    }
    ~InflateStream() { inflateEnd(&m_stream); }
    InflateStream(const InflateStream&) = delete;
    InflateStream& operator=(const InflateStream&) = delete;
    z_stream* operator->() { return &m_stream; }
    z_stream* get() { return &m_stream; }

private:
    z_stream m_stream{};
};

} // namespace

QByteArray contentDigest(QByteArrayView bytes)
{
    QByteArray out(EVP_MAX_MD_SIZE, Qt::Uninitialized);
    unsigned int size = 0;
    if (EVP_Digest(bytes.data(), static_cast<size_t>(bytes.size()), reinterpret_cast<unsigned char*>(out.data()),
                   &size, EVP_sha256(), nullptr) != 1)
        throw base::Error(QStringLiteral("Impossibile calcolare l'impronta di un file per lo storico delle versioni."));
    out.resize(size);
    return out;
}

QByteArray lineDelta(QByteArrayView base, QByteArrayView bytes)
{
    QByteArray out;
    QDataStream stream(&out, QIODevice::WriteOnly);
    // The line count goes first; it is known at the end, and patched in then.
    stream << quint32(0);
    // The base's lines are walked alongside; once it has no more, every line differs.
    qsizetype basePos = 0;
    qsizetype pos = 0;
    for (quint32 index = 0;; ++index) {
        const Line now = lineAt(bytes, pos);
        bool same = false;
        if (basePos <= base.size()) {
            const Line was = lineAt(base, basePos);
            same = was.bytes == now.bytes;
            basePos = was.next;
        }
        if (!same) {
            stream << index;
            stream.writeBytes(now.bytes.data(), static_cast<uint>(now.bytes.size()));
        }
        if (now.next > bytes.size()) {
            const quint32 count = index + 1;
            for (int i = 0; i < 4; ++i)
                out[i] = char(count >> (24 - 8 * i));
            break;
        }
        pos = now.next;
    }
    return out;
}

QByteArray applyLineDelta(const QByteArray& base, const QByteArray& delta)
{
    QList<QByteArray> lines = base.split('\n');
    QDataStream stream(delta);
    quint32 count = 0;
    stream >> count;
    // Every line past the base's last one is in the delta, and each entry there takes at
    // least its index and its length: a count beyond that is no delta of this codec, and
    // would only make room for lines that never come.
    const qsizetype entries = delta.size() < 4 ? 0 : (delta.size() - 4) / 8;
    if (qsizetype(count) > lines.size() + entries)
        return {};
    lines.resize(count);
    while (!stream.atEnd() && stream.status() == QDataStream::Ok) {
        quint32 index = 0;
        QByteArray line;
        stream >> index >> line;
        if (stream.status() != QDataStream::Ok || index >= count)
            return {};
        lines[index] = line;
    }
    return lines.join('\n');
}

std::optional<QByteArray> uncompress(QByteArrayView packed, qsizetype maxSize)
{
    if (packed.size() < 4)
        return std::nullopt;
    const auto byte = [&packed](int i) { return quint32(static_cast<unsigned char>(packed[i])); };
    const quint32 size = byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
    if (qint64(size) > qint64(maxSize))
        return std::nullopt;
    // An empty content is its size alone, as qCompress writes it.
    if (packed.size() == 4)
        return size == 0 ? std::optional<QByteArray>(QByteArray()) : std::nullopt;
    const QByteArrayView stream = packed.sliced(4);
    if (stream.size() > qsizetype(std::numeric_limits<uInt>::max()))
        return std::nullopt;
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    InflateStream z;
    z->next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.data()));
    z->avail_in = static_cast<uInt>(stream.size());
    z->next_out = reinterpret_cast<Bytef*>(out.data());
    z->avail_out = static_cast<uInt>(size);
    // Z_FINISH with room for exactly the size named: a stream that holds more stops short
    // of its end, one that holds less ends early; either is refused.
    const int result = inflate(z.get(), Z_FINISH);
    if (result != Z_STREAM_END || z->total_out != size)
        return std::nullopt;
    return out;
}

std::optional<QByteArray> decodeContent(QByteArrayView data, qint64 size, const QByteArray* base)
{
    if (size < 0 || size > std::numeric_limits<qint32>::max())
        return std::nullopt;
    if (!base) {
        std::optional<QByteArray> whole = uncompress(data, qsizetype(size));
        if (!whole || whole->size() != size)
            return std::nullopt;
        return whole;
    }
    const std::optional<QByteArray> delta = uncompress(data, qsizetype(maxLineDeltaSize(size)));
    if (!delta || delta->size() < 4)
        return std::nullopt;
    // A content of `size` bytes has at most `size` line breaks.
    const auto byte = [&delta](int i) { return quint32(static_cast<unsigned char>(delta->at(i))); };
    const quint32 lines = byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
    if (qint64(lines) > size + 1)
        return std::nullopt;
    QByteArray bytes = applyLineDelta(*base, *delta);
    if (bytes.size() != size)
        return std::nullopt;
    return bytes;
}

Deflater::Deflater(int level)
    : m_level(level)
{
}

Deflater::~Deflater()
{
    if (m_ready)
        deflateEnd(&m_stream);
}

QByteArray Deflater::compress(QByteArrayView bytes)
{
    const auto fail = [] {
        return base::Error(QStringLiteral("Impossibile comprimere un file per lo storico delle versioni."));
    };
    // The size prefix and zlib's own counters are 32 bits wide.
    if (bytes.size() > std::numeric_limits<qint32>::max() / 2)
        throw fail();
    // As qCompress has it: the size alone.
    if (bytes.isEmpty())
        return QByteArray(4, '\0');
    if (!m_ready) {
        if (deflateInit(&m_stream, m_level) != Z_OK)
            throw fail();
        m_ready = true;
    } else if (deflateReset(&m_stream) != Z_OK) {
        throw fail();
    }
    const uLong bound = deflateBound(&m_stream, static_cast<uLong>(bytes.size()));
    QByteArray out(qsizetype(4 + bound), Qt::Uninitialized);
    const auto size = static_cast<quint32>(bytes.size());
    out[0] = char(size >> 24);
    out[1] = char(size >> 16);
    out[2] = char(size >> 8);
    out[3] = char(size);
    m_stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    m_stream.avail_in = static_cast<uInt>(bytes.size());
    m_stream.next_out = reinterpret_cast<Bytef*>(out.data() + 4);
    m_stream.avail_out = static_cast<uInt>(bound);
    if (deflate(&m_stream, Z_FINISH) != Z_STREAM_END)
        throw fail();
    out.resize(qsizetype(4 + m_stream.total_out));
    return out;
}

} // namespace history
