/*
 * Writes and reads ZIP archives through libzip. The writer only gathers names and bytes until
 * commit(), which compresses the entries in parallel, hands the finished streams to libzip through
 * a custom source, and lets a SafeFile put the result in place. The reader lists and checks the
 * entries' sizes when it opens the archive, then streams one entry at a time to a sink while
 * checking length and CRC. The buffers given to libzip are borrowed, so they must stay unchanged
 * until zip_close() returns.
 */
#include "base/zip_archive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <ctime>
#include <cstring>
#include <limits>
#include <thread>
#include <vector>

#include <zip.h>
#include <zlib.h>

#include "base/deflate_ahead.h"
#include "base/deflated_store.h"
#include "base/error.h"
#include "base/italian.h"
#include "base/on_cores.h"
#include "base/zip_deflate.h"

namespace base {

namespace {

// The buffer size of extract(): an entry passes through in pieces of at most this many bytes, so
// its size does not decide the memory used there.
constexpr qint64 PIECE_SIZE = 64 * 1024;

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

QString zipFailure(const QString& path, const char* detail)
{
    return QStringLiteral("Impossibile scrivere l'archivio ") + shown(path) + QStringLiteral(": ") +
           QString::fromLocal8Bit(detail);
}

QString damagedArchive(const QString& path)
{
    return QStringLiteral("L'archivio ") + shown(path) + QStringLiteral(" è danneggiato o illeggibile.");
}

QString damagedEntry(const ZipEntryInfo& entry, const QString& why)
{
    return QStringLiteral("Il file ") + quotedValue(entry.name) +
           QStringLiteral(" dell'archivio è danneggiato (") + why + QStringLiteral(").");
}

/// The end record of a ZIP archive without entries: libzip writes no file at all for an
/// empty archive, but an empty archive must replace the old one all the same.
QByteArray emptyArchive()
{
    // The four signature bytes and 18 zeros make the 22-byte end record, with its counts, sizes,
    // offset and comment length all zero. The length is passed explicitly because the data is
    // binary.
    QByteArray bytes("PK\x05\x06", 4);
    bytes.append(18, '\0');
    return bytes;
}

/// The general purpose flags libzip's deflate gives an entry of a compression level.
zip_uint16_t deflateFlags(int level)
{
    // Bits 1 and 2 record how hard deflate worked: levels below 3 give 4, levels above 7 give 2,
    // and 3 to 7 give 0.
    if (level < 3)
        return 2 << 1;
    if (level > 7)
        return 1 << 1;
    return 0;
}

/// The general purpose flags a compressing libzip source answers for: those a source may
/// set at all (libzip keeps the value to itself).
constexpr zip_uint16_t COMPRESSION_FLAGS_MASK = 0x0836;

/// A libzip source that hands over an entry already compressed, so that zip_close()
/// copies the stream instead of compressing it again.
struct Precompressed
{
    // Borrowed from the vector in commit(), which must neither resize nor go away while libzip
    // holds the source.
    const Deflated* entry;
    zip_uint16_t flags;
    time_t mtime;
    qint64 offset = 0;
    zip_error_t error;
};

// libzip drives the source through this one callback: it asks for the facts, opens, reads until 0,
// closes and finally frees. Failures are kept in `error`, where ZIP_SOURCE_ERROR fetches them.
zip_int64_t precompressedSource(void* userdata, void* data, zip_uint64_t len, zip_source_cmd_t cmd)
{
    auto* src = static_cast<Precompressed*>(userdata);
    switch (cmd) {
    case ZIP_SOURCE_OPEN:
        // Rewinds, so the stream can be read again from its start if libzip opens the source more
        // than once.
        src->offset = 0;
        return 0;
    case ZIP_SOURCE_READ: {
        const qint64 left = src->entry->stream.size() - src->offset;
        // Gives the smaller of what is left and what was asked; `len` is capped first so that the
        // cast cannot turn negative. A stream of 100000 bytes read with a 65536-byte buffer gives
        // 65536, then 34464, then 0, which libzip takes as the end.
        const qint64 n = std::min(left, static_cast<qint64>(std::min<zip_uint64_t>(len, std::numeric_limits<qint64>::max())));
        std::memcpy(data, src->entry->stream.constData() + src->offset, static_cast<size_t>(n));
        src->offset += n;
        return n;
    }
    case ZIP_SOURCE_CLOSE:
        return 0;
    case ZIP_SOURCE_STAT: {
        if (len < sizeof(zip_stat_t)) {
            zip_error_set(&src->error, ZIP_ER_INVAL, 0);
            return -1;
        }
        auto* st = static_cast<zip_stat_t*>(data);
        zip_stat_init(st);
        // `size` is the length before compression and `comp_size` that of the stream. Together
        // with the deflate method they tell libzip that the data is already compressed.
        st->size = static_cast<zip_uint64_t>(src->entry->size);
        st->comp_size = static_cast<zip_uint64_t>(src->entry->stream.size());
        st->comp_method = ZIP_CM_DEFLATE;
        st->encryption_method = ZIP_EM_NONE;
        st->crc = src->entry->crc;
        st->mtime = src->mtime;
        // libzip heeds only the fields flagged here, so a field added above needs its flag too.
        st->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_ENCRYPTION_METHOD |
                    ZIP_STAT_CRC | ZIP_STAT_MTIME;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_GET_FILE_ATTRIBUTES: {
        if (len < sizeof(zip_file_attributes_t)) {
            zip_error_set(&src->error, ZIP_ER_INVAL, 0);
            return -1;
        }
        auto* attributes = static_cast<zip_file_attributes_t*>(data);
        attributes->valid |= ZIP_FILE_ATTRIBUTES_VERSION_NEEDED | ZIP_FILE_ATTRIBUTES_GENERAL_PURPOSE_BIT_FLAGS;
        // The value 20 stands for version 2.0 of the ZIP format, the one that deflate requires.
        attributes->version_needed = 20;
        attributes->general_purpose_bit_mask = COMPRESSION_FLAGS_MASK;
        attributes->general_purpose_bit_flags = src->flags;
        return sizeof(zip_file_attributes_t);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&src->error, data, len);
    case ZIP_SOURCE_FREE:
        zip_error_fini(&src->error);
        // Once the source exists libzip owns this object, and this is where it is deleted;
        // commit() deletes it only when the source could not be made.
        delete src;
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        // The list of commands has variable length and must end with -1. A command handled above
        // but not listed here would not be announced to libzip.
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_GET_FILE_ATTRIBUTES, -1);
    default:
        zip_error_set(&src->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

/// Compresses every entry that `out` does not hold yet, on as many threads as the
/// processor has (at most one an entry); the streams come out as the one-thread
/// compression would give them.
void deflateAll(const QList<QByteArray>& data, int level, std::vector<Deflated>& out)
{
    // `out` must already have one element for each entry. Each task touches only the element of
    // its own index, so the threads need no lock.
    forEachOnCores(data.size(), [&](qsizetype i) {
        if (out[static_cast<size_t>(i)].ok)
            return;
        // An entry that cannot be compressed here (out of memory) is left to libzip,
        // which reports its own failure.
        try {
            out[static_cast<size_t>(i)] = DeflatedStore::shared().deflate(data[i], level);
        } catch (...) {
            out[static_cast<size_t>(i)] = Deflated{};
        }
    });
}

} // namespace

ZipWriter::ZipWriter(QString archivePath, int level, FileAccess access)
    : m_path(std::move(archivePath))
    , m_level(level)
    , m_access(access)
{
}

void ZipWriter::addFile(const QString& name, const QString& sourcePath)
{
    QFile file(sourcePath);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Impossibile leggere il file ") + sourcePath);
    QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw Error(QStringLiteral("Impossibile leggere il file ") + sourcePath);
    addData(name, data);
}

void ZipWriter::addData(const QString& name, const QByteArray& data)
{
    // The two lists run in parallel: position i in one belongs to position i in the other, so they
    // must grow together.
    m_names << name;
    m_data << data;
}

int ZipWriter::commit()
{
    // libzip writes by name into the temporary file of a SafeFile, which then syncs it and
    // renames it over the archive; the temporary file goes away with `file` on any failure.
    SafeFile file(m_path, m_access);
    if (m_names.isEmpty()) {
        file.write(emptyArchive());
        file.commit();
        return 0;
    }
    int error = 0;
    const QByteArray path = QFile::encodeName(file.temporaryPath());
    // The SafeFile has already created this file, empty. ZIP_TRUNCATE makes libzip start afresh
    // instead of trying to read it as an archive.
    zip_t* archive = zip_open(path.constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) {
        zip_error_t ze;
        // Without an archive handle there is nothing to ask for the message, so it is built from
        // the bare code.
        zip_error_init_with_code(&ze, error);
        const QString text = zipFailure(m_path, zip_error_strerror(&ze));
        zip_error_fini(&ze);
        throw Error(text);
    }
    // The entries are compressed side by side before libzip writes them one after the
    // other; the streams are those libzip would write itself.
    const bool ahead = m_level >= 1 && m_level <= 9;
    std::vector<Deflated> deflated;
    // For any other level `deflated` stays empty and libzip compresses by itself; `ahead` is
    // tested first below so that the empty vector is not indexed.
    if (ahead) {
        deflated.resize(static_cast<size_t>(m_data.size()));
        if (m_ahead) {
            for (qsizetype i = 0; i < m_data.size(); ++i) {
                // A stream already prepared for the same bytes and level is taken over, and
                // deflateAll() then skips that entry.
                if (const Deflated* done = m_ahead->find(m_data[i], m_level))
                    deflated[static_cast<size_t>(i)] = *done;
            }
        }
        deflateAll(m_data, m_level, deflated);
    }
    const time_t now = time(nullptr);
    for (qsizetype i = 0; i < m_names.size(); ++i) {
        // The buffers live in m_data and `deflated` until zip_close() has read them.
        zip_source_t* source = nullptr;
        if (ahead && deflated[static_cast<size_t>(i)].ok) {
            auto* entry = new Precompressed{&deflated[static_cast<size_t>(i)], deflateFlags(m_level), now, 0, {}};
            zip_error_init(&entry->error);
            source = zip_source_function(archive, precompressedSource, entry);
            if (!source) {
                zip_error_fini(&entry->error);
                delete entry;
            }
        } else {
            // The final 0 tells libzip not to free the buffer, which belongs to m_data.
            source = zip_source_buffer(archive, m_data[i].constData(), static_cast<zip_uint64_t>(m_data[i].size()), 0);
        }
        const QByteArray name = m_names[i].toUtf8();
        const zip_int64_t index =
            source ? zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE)
                   : -1;
        if (index < 0) {
            // zip_file_add() takes over the source only when it succeeds; after a failure it is
            // still ours to free.
            if (source)
                zip_source_free(source);
            // The text is copied first, because zip_discard() frees the string it comes from.
            const QString text = zipFailure(m_path, zip_strerror(archive));
            zip_discard(archive);
            throw Error(text);
        }
        // The method equals the one the ready-made source reports, so its stream is copied. The
        // level matters for the entries libzip compresses itself.
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE,
                                 static_cast<zip_uint32_t>(m_level));
    }
    // Counted before zip_close(), which frees the archive on success. Repeated names count once,
    // so the result can be lower than the number of additions.
    const int stored = static_cast<int>(zip_get_num_entries(archive, 0));
    // The entries are written here, so a full disk or an unreadable source shows up only now.
    // After a failure the archive is still open and has to be discarded.
    if (zip_close(archive) != 0) {
        const QString text = zipFailure(m_path, zip_strerror(archive));
        zip_discard(archive);
        throw Error(text);
    }
    file.commitWritten();
    return stored;
}

ZipReader::ZipReader(const QString& archivePath)
    : m_path(archivePath)
{
    // Checked apart, so that a missing file, or a folder, is not reported as a damaged archive.
    if (!QFileInfo(archivePath).isFile())
        throw Error(QStringLiteral("L'archivio ") + shown(archivePath) + QStringLiteral(" non esiste."));
    int error = 0;
    const QByteArray path = QFile::encodeName(archivePath);
    // ZIP_CHECKCONS asks libzip for stricter consistency checks, so that a damaged structure is
    // refused on opening.
    m_archive = zip_open(path.constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!m_archive)
        throw Error(damagedArchive(archivePath));
    const zip_int64_t count = zip_get_num_entries(m_archive, 0);
    constexpr zip_uint64_t needed = ZIP_STAT_NAME | ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_CRC;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        // An entry is accepted only if libzip knows its name, both sizes and CRC, and if the sizes
        // fit a qint64; a larger one would turn negative in the casts below.
        if (zip_stat_index(m_archive, static_cast<zip_uint64_t>(i), 0, &st) != 0 ||
            (st.valid & needed) != needed ||
            st.size > static_cast<zip_uint64_t>(std::numeric_limits<qint64>::max()) ||
            st.comp_size > static_cast<zip_uint64_t>(std::numeric_limits<qint64>::max())) {
            // Released by hand, because the destructor does not run when the constructor throws.
            zip_discard(m_archive);
            m_archive = nullptr;
            throw Error(damagedArchive(archivePath));
        }
        // Entries are kept in archive order without gaps, so an index into entries() is also the
        // libzip index that extract() uses.
        m_entries.push_back({QString::fromUtf8(st.name), static_cast<qint64>(st.size),
                             static_cast<qint64>(st.comp_size), st.crc});
    }
}

ZipReader::~ZipReader()
{
    if (m_archive)
        zip_discard(m_archive);
}

// The sink gets its pieces before the whole entry has been checked, so the caller may rely on them
// only once this returns without throwing.
void ZipReader::extract(int index, const std::function<void(const char*, qint64)>& sink) const
{
    const ZipEntryInfo& entry = m_entries.at(index);
    zip_file_t* file = zip_fopen_index(m_archive, static_cast<zip_uint64_t>(index), 0);
    if (!file)
        throw Error(damagedEntry(entry, QStringLiteral("non si può leggere")));
    struct Closer
    {
        // Closes the entry on every way out, including an exception thrown by the sink.
        zip_file_t* file;
        ~Closer() { zip_fclose(file); }
    } closer{file};

    QByteArray piece(PIECE_SIZE, Qt::Uninitialized);
    qint64 total = 0;
    uLong crc = crc32(0L, Z_NULL, 0);
    for (;;) {
        const zip_int64_t read = zip_fread(file, piece.data(), static_cast<zip_uint64_t>(piece.size()));
        if (read < 0) {
            // libzip checks the CRC itself while reading; its code is looked at only to name the
            // cause in the message.
            const bool crcFailed = zip_error_code_zip(zip_file_get_error(file)) == ZIP_ER_CRC;
            throw Error(damagedEntry(entry, crcFailed ? QStringLiteral("controllo CRC non superato")
                                                      : QStringLiteral("dati compressi non validi")));
        }
        if (read == 0)
            break;
        // Counted before the sink is called, so the sink never gets more than the declared size.
        // With 70000 bytes declared and pieces of 65536, a second full piece brings the total to
        // 131072 and is refused.
        total += read;
        // An entry never yields more than its declared size: a forged size cannot make it
        // grow without bounds.
        if (total > entry.size)
            throw Error(damagedEntry(entry, QStringLiteral("più dati della dimensione dichiarata")));
        crc = crc32(crc, reinterpret_cast<const Bytef*>(piece.constData()), static_cast<uInt>(read));
        sink(piece.constData(), read);
    }
    if (total != entry.size)
        throw Error(damagedEntry(entry, QStringLiteral("meno dati della dimensione dichiarata")));
    if (static_cast<quint32>(crc) != entry.crc)
        throw Error(damagedEntry(entry, QStringLiteral("controllo CRC non superato")));
}

QList<ZipEntryData> readZip(const QString& archivePath, qint64 maxEntrySize)
{
    const ZipReader reader(archivePath);
    QList<ZipEntryData> entries;
    for (int i = 0; i < reader.entries().size(); ++i) {
        const ZipEntryInfo& info = reader.entries()[i];
        // Tested before memory is reserved for the entry. A size equal to the limit passes; one
        // entry above it rejects the whole archive.
        if (info.size > maxEntrySize)
            throw Error(damagedArchive(archivePath));
        QByteArray data;
        data.reserve(static_cast<qsizetype>(info.size));
        // An exception from here also drops the entries already read, so the caller gets the full
        // list or none.
        reader.extract(i, [&data](const char* bytes, qint64 size) { data.append(bytes, size); });
        entries.push_back({info.name, data});
    }
    return entries;
}

} // namespace base
