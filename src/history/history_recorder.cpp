#include "history/history_recorder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <unistd.h>
#endif

#include "base/error.h"

namespace history {

namespace {

QDateTime systemNow()
{
    return QDateTime::currentDateTime();
}

} // namespace

QString historyUnavailableMessage(const QString& detail)
{
    return QStringLiteral("Lo storico delle versioni (%1) non è disponibile: i file sono stati salvati, ma le loro "
                          "versioni non vengono conservate nello storico.\n%2")
        .arg(HistoryStore::fileName(), detail);
}

HistoryRecorder::HistoryRecorder(base::ProgramFolder folder, Options options)
    : m_folder(std::move(folder))
    , m_options(std::move(options))
{
    if (!m_options.clock)
        m_options.clock = systemNow;
    if (m_options.user.isEmpty())
        m_options.user = systemUserName();
}

HistoryRecorder::~HistoryRecorder()
{
    if (base::saveObserver() == this)
        base::setSaveObserver(nullptr);
}

void HistoryRecorder::install()
{
    base::setSaveObserver(this);
}

bool HistoryRecorder::isKeptName(const QString& name)
{
    if (name.compare(QStringLiteral("Ente.ini"), Qt::CaseInsensitive) == 0 ||
        name.compare(QStringLiteral("SI2.ini"), Qt::CaseInsensitive) == 0)
        return true;
    return name.size() > 4 && name.endsWith(QStringLiteral(".vts"), Qt::CaseInsensitive) &&
           !name.startsWith(QLatin1Char('.'));
}

std::optional<QString> HistoryRecorder::keptName(const base::ProgramFolder& folder, const QString& path)
{
    const QFileInfo info(path);
    if (!isKeptName(info.fileName()))
        return std::nullopt;
    if (QDir::cleanPath(info.absolutePath()) != QDir::cleanPath(QFileInfo(folder.dir()).absoluteFilePath()))
        return std::nullopt;
    return info.fileName();
}

QString HistoryRecorder::systemUserName()
{
    QString name = qEnvironmentVariable("USER");
    if (name.isEmpty())
        name = qEnvironmentVariable("USERNAME");
    if (name.isEmpty())
        name = qEnvironmentVariable("LOGNAME");
#ifdef Q_OS_UNIX
    if (name.isEmpty()) {
        if (const passwd* entry = ::getpwuid(::getuid()))
            name = QString::fromLocal8Bit(entry->pw_name);
    }
#endif
    return name;
}

bool HistoryRecorder::follows(const QString& path) const
{
    return keptName(m_folder, path).has_value();
}

void HistoryRecorder::fileSaved(const QString& path, const QByteArray& bytes, const QString& cause) noexcept
{
    std::optional<std::lock_guard<std::mutex>> lock;
    try {
        const std::optional<QString> name = keptName(m_folder, path);
        if (!name)
            return;
        lock.emplace(m_mutex);
        if (!m_store) {
            m_store = std::make_unique<HistoryStore>(m_folder.path(HistoryStore::fileName()));
            if (!m_store->movedAside().isEmpty() && m_options.report)
                m_options.report(QStringLiteral("Il file %1 era danneggiato: è stato conservato come %2 e lo storico "
                                                "delle versioni riparte da questo salvataggio.")
                                     .arg(HistoryStore::fileName(),
                                          QDir::toNativeSeparators(m_store->movedAside())));
            m_store->thin(m_options.clock(), m_options.retention);
        }
        m_store->record(*name, bytes, cause, m_options.user, m_options.clock());
    } catch (const base::Error& e) {
        m_store.reset();
        failed(e.userText());
    } catch (const std::exception& e) {
        m_store.reset();
        failed(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        m_store.reset();
        failed(QString());
    }
}

void HistoryRecorder::recordCurrentFiles(const QString& cause) noexcept
{
    try {
        const QDir dir(m_folder.dir());
        for (const QFileInfo& info : dir.entryInfoList(QDir::Files, QDir::Name)) {
            if (!isKeptName(info.fileName()) || info.isSymLink())
                continue;
            QFile file(info.absoluteFilePath());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QByteArray bytes = file.readAll();
            if (file.error() == QFileDevice::NoError)
                fileSaved(info.absoluteFilePath(), bytes, cause);
        }
    } catch (...) {
        failed(QString());
    }
}

void HistoryRecorder::failed(const QString& detail) noexcept
{
    try {
        qWarning("Storico delle versioni: %s", qUtf8Printable(detail));
        if (m_reported)
            return;
        m_reported = true;
        if (m_options.report)
            m_options.report(historyUnavailableMessage(detail));
    } catch (...) {
    }
}

} // namespace history
