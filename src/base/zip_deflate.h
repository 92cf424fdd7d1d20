#pragma once

#include <QByteArray>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace base {

/// An entry compressed ahead of the archive: the raw deflate stream, exactly as libzip's
/// own deflate would produce it for the same level, and the CRC of the plain bytes.
struct Deflated
{
    QByteArray stream;
    quint32 crc = 0;
    qint64 size = 0;
    bool ok = false;
};

/// libzip's deflate: raw stream (no zlib header), the largest window, the largest memory
/// level, the default strategy. Input given in any pieces yields the same stream.
Deflated deflateEntry(const QByteArray& data, int level);

/// Whether two byte arrays hold the same bytes; the same buffer shared by both (the
/// bytes of a file written and compressed here, handed back) is not compared byte by byte.
inline bool sameBytes(const QByteArray& a, const QByteArray& b)
{
    return a.size() == b.size() && (a.constData() == b.constData() || a == b);
}

/// The same stream as deflateEntry() gives for all the bytes, made while they are still
/// being written: the bytes are handed over in pieces and deflated on a thread of its own.
/// For one writing thread.
class DeflateStream
{
public:
    explicit DeflateStream(int level);
    /// Drops what was not deflated yet and waits for the thread.
    ~DeflateStream();
    DeflateStream(const DeflateStream&) = delete;
    DeflateStream& operator=(const DeflateStream&) = delete;

    void append(const QByteArray& bytes);
    /// Waits until every byte is deflated; not ok when zlib failed.
    Deflated finish();
    /// Every byte appended, once finish() has returned.
    const QByteArray& data() const { return m_data; }

    class Raw;

private:
    /// Bytes gathered before they are handed to the thread in one piece.
    static constexpr qsizetype GATHER = 64 * 1024;

    void handOver();
    void run() noexcept;

    std::unique_ptr<Raw> m_raw; // the thread's while it runs
    std::vector<QByteArray> m_given; // every piece handed over, in order
    QByteArray m_data;
    QByteArray m_gathered;
    std::mutex m_mutex; // guards the pieces and the end
    std::condition_variable m_changed;
    std::deque<QByteArray> m_pieces;
    bool m_ending = false;
    std::atomic<bool> m_lost = false;
    std::thread m_thread;
};

} // namespace base
