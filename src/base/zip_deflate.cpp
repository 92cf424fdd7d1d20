#include "base/zip_deflate.h"

#include <algorithm>
#include <cstring>

#include <zlib.h>

namespace base {

namespace {

constexpr qint64 PIECE = qint64{1} << 30; // what one call of zlib takes or gives at most

} // namespace

/// libzip's deflate settings on one stream fed in pieces.
class DeflateStream::Raw
{
public:
    explicit Raw(int level, qint64 expected = 0)
    {
        m_out.stream.resize(std::min(expected, PIECE) / 2 + 1024);
        std::memset(&m_zs, 0, sizeof m_zs);
        m_ready = deflateInit2(&m_zs, level, Z_DEFLATED, -MAX_WBITS, MAX_MEM_LEVEL, Z_DEFAULT_STRATEGY) == Z_OK;
        m_failed = !m_ready;
    }
    ~Raw()
    {
        if (m_ready)
            deflateEnd(&m_zs);
    }
    Raw(const Raw&) = delete;
    Raw& operator=(const Raw&) = delete;

    /// Deflates `size` bytes more; `last` ends the stream.
    void feed(const char* data, qint64 size, bool last)
    {
        if (m_failed)
            return;
        if (size > 0)
            m_out.crc = static_cast<quint32>(
                crc32_z(m_out.crc, reinterpret_cast<const Bytef*>(data), static_cast<z_size_t>(size)));
        m_out.size += size;
        qint64 given = 0;
        int rc = Z_OK;
        for (;;) {
            if (m_zs.avail_in == 0 && given < size) {
                const qint64 piece = std::min(PIECE, size - given);
                m_zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data + given));
                m_zs.avail_in = static_cast<uInt>(piece);
                given += piece;
            }
            const bool all = given == size;
            if (!last && all && m_zs.avail_in == 0)
                return;
            if (m_written == m_out.stream.size())
                m_out.stream.resize(m_out.stream.size() + std::min(m_out.stream.size(), PIECE));
            const qint64 room = std::min(PIECE, m_out.stream.size() - m_written);
            m_zs.next_out = reinterpret_cast<Bytef*>(m_out.stream.data() + m_written);
            m_zs.avail_out = static_cast<uInt>(room);
            rc = deflate(&m_zs, last && all ? Z_FINISH : Z_NO_FLUSH);
            m_written += room - static_cast<qint64>(m_zs.avail_out);
            if (rc == Z_STREAM_END)
                break;
            if (rc != Z_OK && rc != Z_BUF_ERROR) {
                m_failed = true;
                return;
            }
        }
        m_out.stream.resize(m_written);
        m_out.ok = true;
    }

    Deflated take() { return m_failed ? Deflated{} : std::move(m_out); }

private:
    z_stream m_zs;
    bool m_ready = false;
    bool m_failed = false;
    qint64 m_written = 0;
    Deflated m_out;
};

Deflated deflateEntry(const QByteArray& data, int level)
{
    DeflateStream::Raw raw(level, data.size());
    raw.feed(data.constData(), data.size(), true);
    return raw.take();
}

DeflateStream::DeflateStream(int level)
    : m_raw(std::make_unique<Raw>(level))
{
}

DeflateStream::~DeflateStream()
{
    {
        const std::lock_guard lock(m_mutex);
        m_pieces.clear();
        m_ending = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void DeflateStream::append(const QByteArray& bytes)
{
    if (m_gathered.capacity() < GATHER)
        m_gathered.reserve(GATHER + 1024);
    m_gathered += bytes;
    if (m_gathered.size() >= GATHER)
        handOver();
}

void DeflateStream::handOver()
{
    if (m_gathered.isEmpty())
        return;
    m_given.push_back(m_gathered); // shared with the thread's copy, not copied
    {
        const std::lock_guard lock(m_mutex);
        m_pieces.push_back(std::move(m_gathered));
        if (!m_thread.joinable()) {
            try {
                m_thread = std::thread([this] { run(); });
            } catch (const std::system_error&) {
                // No thread: finish() deflates what is left itself.
            }
        }
    }
    m_gathered = QByteArray();
    m_changed.notify_all();
}

void DeflateStream::run() noexcept
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return !m_pieces.empty() || m_ending; });
        if (m_pieces.empty())
            return;
        const QByteArray piece = std::move(m_pieces.front());
        m_pieces.pop_front();
        lock.unlock();
        try {
            m_raw->feed(piece.constData(), piece.size(), false);
        } catch (...) {
            m_lost = true; // out of memory: finish() gives no stream
        }
        lock.lock();
    }
}

Deflated DeflateStream::finish()
{
    handOver();
    {
        const std::lock_guard lock(m_mutex);
        m_ending = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
    // Pieces no thread took (none could be started) are deflated here.
    for (const QByteArray& piece : std::as_const(m_pieces))
        m_raw->feed(piece.constData(), piece.size(), false);
    m_pieces.clear();
    m_raw->feed(nullptr, 0, true);
    qsizetype size = 0;
    for (const QByteArray& piece : std::as_const(m_given))
        size += piece.size();
    m_data.reserve(size);
    for (const QByteArray& piece : std::as_const(m_given))
        m_data += piece;
    m_given.clear();
    Deflated out = m_raw->take();
    if (m_lost)
        return {};
    return out;
}

} // namespace base
