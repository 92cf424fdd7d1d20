#include "base/zip_archive.h"

#include <zip.h>

#include <QFile>
#include <QFileInfo>

#include "base/error.h"

namespace base {

namespace {

QString zipFailure(const QString& path, const char* detail)
{
    return QStringLiteral("Impossibile scrivere l'archivio ") + path + QStringLiteral(": ") +
           QString::fromLocal8Bit(detail);
}

} // namespace

ZipWriter::ZipWriter(QString archivePath, int level)
    : m_path(std::move(archivePath))
    , m_level(level)
{
}

void ZipWriter::addFile(const QString& name, const QString& sourcePath)
{
    QFile file(sourcePath);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Impossibile leggere il file ") + sourcePath);
    addData(name, file.readAll());
}

void ZipWriter::addData(const QString& name, const QByteArray& data)
{
    m_names << name;
    m_data << data;
}

int ZipWriter::commit()
{
    int error = 0;
    const QByteArray path = QFile::encodeName(m_path);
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
        zip_source_t* source = zip_source_buffer(archive, m_data[i].constData(),
                                                 static_cast<zip_uint64_t>(m_data[i].size()), 0);
        const QByteArray name = m_names[i].toUtf8();
        const zip_int64_t index =
            source ? zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) : -1;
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
    return stored;
}

QList<ZipEntryData> readZip(const QString& archivePath, qint64 maxEntrySize)
{
    const QString damaged = QStringLiteral("L'archivio ") + archivePath + QStringLiteral(" è danneggiato o illeggibile.");
    int error = 0;
    const QByteArray path = QFile::encodeName(archivePath);
    zip_t* archive = zip_open(path.constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!archive)
        throw Error(damaged);
    QList<ZipEntryData> entries;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) ||
            st.size > static_cast<zip_uint64_t>(maxEntrySize)) {
            zip_discard(archive);
            throw Error(damaged);
        }
        zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
        if (!file) {
            zip_discard(archive);
            throw Error(damaged);
        }
        QByteArray data(static_cast<qsizetype>(st.size), Qt::Uninitialized);
        const zip_int64_t read = zip_fread(file, data.data(), st.size);
        zip_fclose(file);
        if (read < 0 || static_cast<zip_uint64_t>(read) != st.size) {
            zip_discard(archive);
            throw Error(damaged);
        }
        entries.push_back({QString::fromUtf8(st.name), data});
    }
    zip_discard(archive);
    return entries;
}

} // namespace base
