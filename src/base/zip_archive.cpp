#include "base/zip_archive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <limits>

#include <zip.h>
#include <zlib.h>

#include "base/error.h"
#include "base/italian.h"

namespace base {

namespace {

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
    QByteArray bytes("PK\x05\x06", 4);
    bytes.append(18, '\0');
    return bytes;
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
    zip_t* archive = zip_open(path.constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) {
        zip_error_t ze;
        zip_error_init_with_code(&ze, error);
        const QString text = zipFailure(m_path, zip_error_strerror(&ze));
        zip_error_fini(&ze);
        throw Error(text);
    }
    for (qsizetype i = 0; i < m_names.size(); ++i) {
        // The buffers live in m_data until zip_close() has read them.
        zip_source_t* source =
            zip_source_buffer(archive, m_data[i].constData(), static_cast<zip_uint64_t>(m_data[i].size()), 0);
        const QByteArray name = m_names[i].toUtf8();
        const zip_int64_t index =
            source ? zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE)
                   : -1;
        if (index < 0) {
            if (source)
                zip_source_free(source);
            const QString text = zipFailure(m_path, zip_strerror(archive));
            zip_discard(archive);
            throw Error(text);
        }
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE,
                                 static_cast<zip_uint32_t>(m_level));
    }
    const int stored = static_cast<int>(zip_get_num_entries(archive, 0));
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
    if (!QFileInfo(archivePath).isFile())
        throw Error(QStringLiteral("L'archivio ") + shown(archivePath) + QStringLiteral(" non esiste."));
    int error = 0;
    const QByteArray path = QFile::encodeName(archivePath);
    m_archive = zip_open(path.constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!m_archive)
        throw Error(damagedArchive(archivePath));
    const zip_int64_t count = zip_get_num_entries(m_archive, 0);
    constexpr zip_uint64_t needed = ZIP_STAT_NAME | ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_CRC;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        if (zip_stat_index(m_archive, static_cast<zip_uint64_t>(i), 0, &st) != 0 ||
            (st.valid & needed) != needed ||
            st.size > static_cast<zip_uint64_t>(std::numeric_limits<qint64>::max()) ||
            st.comp_size > static_cast<zip_uint64_t>(std::numeric_limits<qint64>::max())) {
            zip_discard(m_archive);
            m_archive = nullptr;
            throw Error(damagedArchive(archivePath));
        }
        m_entries.push_back({QString::fromUtf8(st.name), static_cast<qint64>(st.size),
                             static_cast<qint64>(st.comp_size), st.crc});
    }
}

ZipReader::~ZipReader()
{
    if (m_archive)
        zip_discard(m_archive);
}

void ZipReader::extract(int index, const std::function<void(const char*, qint64)>& sink) const
{
    const ZipEntryInfo& entry = m_entries.at(index);
    zip_file_t* file = zip_fopen_index(m_archive, static_cast<zip_uint64_t>(index), 0);
    if (!file)
        throw Error(damagedEntry(entry, QStringLiteral("non si può leggere")));
    struct Closer
    {
        zip_file_t* file;
        ~Closer() { zip_fclose(file); }
    } closer{file};

    QByteArray piece(PIECE_SIZE, Qt::Uninitialized);
    qint64 total = 0;
    uLong crc = crc32(0L, Z_NULL, 0);
    for (;;) {
        const zip_int64_t read = zip_fread(file, piece.data(), static_cast<zip_uint64_t>(piece.size()));
        if (read < 0) {
            const bool crcFailed = zip_error_code_zip(zip_file_get_error(file)) == ZIP_ER_CRC;
            throw Error(damagedEntry(entry, crcFailed ? QStringLiteral("controllo CRC non superato")
                                                      : QStringLiteral("dati compressi non validi")));
        }
        if (read == 0)
            break;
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
        if (info.size > maxEntrySize)
            throw Error(damagedArchive(archivePath));
        QByteArray data;
        data.reserve(static_cast<qsizetype>(info.size));
        reader.extract(i, [&data](const char* bytes, qint64 size) { data.append(bytes, size); });
        entries.push_back({info.name, data});
    }
    return entries;
}

} // namespace base
