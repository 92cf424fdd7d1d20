/*
 * Runs one update as a chain of network callbacks: start() checks the settings and requests the
 * release information, releaseInfoArrived() has it parsed and verified, offer() asks the user and
 * begins the download, and setupArrived() leads to runVerifiedSetup(). One request runs at a time,
 * held in m_reply. m_stop records why the code itself cut a request short, and a non-empty
 * m_downloadDir marks a folder that still has to be deleted. Each ending clears m_running and then
 * emits finished, after a more specific signal where there is one.
 */
#include "net/web_update.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "base/error.h"
#include "net/net_texts.h"
#include "net/setup_signature.h"

namespace net {

namespace {

enum class Failure { Unreachable, Lost, Missing, Unauthorized };

constexpr int HTTP_UNAUTHORIZED = 401;

/// Sorts a failed request into the ways the user is told about it.
Failure failureOf(const QNetworkReply& reply)
{
    // The attribute is invalid when no HTTP response arrived at all, which is how a silent server
    // is told from a broken transfer below.
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if ((status.isValid() && status.toInt() == HTTP_UNAUTHORIZED) ||
        reply.error() == QNetworkReply::AuthenticationRequiredError)
        return Failure::Unauthorized;
    // Covers server errors such as 503 as well as 404: the server answered, but not with the file.
    if (status.isValid() && status.toInt() >= 400)
        return Failure::Missing;
    switch (reply.error()) {
    case QNetworkReply::ContentNotFoundError:
    case QNetworkReply::ContentGoneError:
    case QNetworkReply::ContentAccessDenied:
    case QNetworkReply::ContentOperationNotPermittedError:
    case QNetworkReply::InsecureRedirectError:
    case QNetworkReply::TooManyRedirectsError:
        return Failure::Missing;
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::SslHandshakeFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::UnknownProxyError:
        return Failure::Unreachable;
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
        // A server that never answered is as good as unreachable.
        return status.isValid() ? Failure::Lost : Failure::Unreachable;
    default:
        return Failure::Lost;
    }
}

bool isWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QStringLiteral("http") || scheme == QStringLiteral("https"));
}

bool isPlainHttp(const QUrl& url)
{
    // True for any scheme but https, not just http. start() therefore asks isWebAddress() first.
    return url.scheme().compare(QStringLiteral("https"), Qt::CaseInsensitive) != 0;
}

/// A file name for the download that cannot leave its folder or hide itself.
QString downloadName(const QUrl& url)
{
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9._-]"));
    // For example "a b.exe" becomes "a_b.exe", ".exe" becomes "setup.exe" and an empty name
    // "setup".
    QString name = url.fileName().left(100);
    name.replace(unsafe, QStringLiteral("_"));
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')))
        name.prepend(QStringLiteral("setup"));
    return name;
}

} // namespace

WebUpdate::WebUpdate(base::Prompter& prompter, UpdateSettings settings, SetupRunner runner, QObject* parent)
    : QObject(parent)
    , m_prompter(prompter)
    , m_settings(std::move(settings))
    , m_runner(runner ? std::move(runner) : SetupRunner(&WebUpdate::startSetup))
    , m_network(new QNetworkAccessManager(this))
{
}

WebUpdate::~WebUpdate()
{
    // The reply goes first, so that no more data can arrive for the file that is then removed.
    discardReply();
    removeDownload();
}

bool WebUpdate::startSetup(const QString& setupPath)
{
    // Detached, so the setup goes on after this program ends; its working folder is the one it
    // lies in.
    return QProcess::startDetached(setupPath, {}, QFileInfo(setupPath).absolutePath());
}

void WebUpdate::start()
{
    if (m_running)
        return;
    // Set before the first message, so that a second start() is ignored even if it comes while
    // that message is open.
    m_running = true;
    // Clears what an earlier try left behind; the data of the download itself is reset in offer().
    m_stop = Stop::None;
    m_received = 0;
    m_percent = 0;
    m_releaseBytes.clear();

    m_prompter.message(texts::modemNotice());

    const std::optional<QByteArray> key = parsePublicKey(m_settings.publicKeyHex);
    if (!key || !isWebAddress(m_settings.releaseInfoUrl)) {
        m_prompter.message(texts::updateNotConfigured(), base::Prompter::Icon::Error, texts::updateCaption());
        abort();
        return;
    }
    if (isPlainHttp(m_settings.releaseInfoUrl) && !m_settings.allowPlainHttp) {
        showFailure(texts::insecureAddress(m_settings.releaseInfoUrl.host()));
        abort();
        return;
    }
    m_publicKey = *key;
    requestReleaseInfo();
}

QNetworkReply* WebUpdate::get(const QUrl& url)
{
    QNetworkRequest request(url);
    // Counts time without any data, not the length of the whole transfer, so a slow but steady
    // download is not cut off.
    request.setTransferTimeout(static_cast<int>(m_settings.timeout.count()));
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    // Redirects are followed, except from https to http; that one fails with
    // InsecureRedirectError, which failureOf() sorts under Missing.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      QString(QStringLiteral("ContoAnnuale/") + m_settings.currentVersion));
    return m_network->get(request);
}

void WebUpdate::requestReleaseInfo()
{
    m_reply = get(m_settings.releaseInfoUrl);
    connect(m_reply, &QNetworkReply::readyRead, this, [this] {
        const qint64 room = m_settings.maxReleaseInfoSize - m_releaseBytes.size();
        // Reading one byte beyond the room shows an excess without buffering it all: with 65530 of
        // 65536 bytes held, up to 7 are read, and 65537 is over the limit.
        m_releaseBytes += m_reply->read(room + 1);
        if (m_releaseBytes.size() > m_settings.maxReleaseInfoSize) {
            // The reason is noted before abort(), since abort() can run releaseInfoArrived()
            // before it returns. Nothing after it may use m_reply.
            m_stop = Stop::TooLarge;
            m_reply->abort();
        }
    });
    connect(m_reply, &QNetworkReply::finished, this, &WebUpdate::releaseInfoArrived);
}

void WebUpdate::releaseInfoArrived()
{
    QNetworkReply* reply = m_reply;
    m_reply = nullptr;
    // Deletion waits for the event loop, so the reply can still be read in the rest of this
    // function.
    reply->deleteLater();

    // Tested before the reply's error, because an abort of our own would otherwise look like a
    // cancelled connection.
    if (m_stop == Stop::TooLarge) {
        showFailure(texts::invalidInformationFile());
        abort();
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        switch (failureOf(*reply)) {
        case Failure::Missing:
            showFailure(texts::noInformationFile());
            break;
        case Failure::Unauthorized:
            showFailure(texts::authenticationRequired(m_settings.releaseInfoUrl.host()));
            break;
        case Failure::Unreachable:
            showFailure(texts::hostUnreachable(m_settings.releaseInfoUrl.host()));
            break;
        case Failure::Lost:
            showFailure(texts::connectionLost());
            break;
        }
        abort();
        return;
    }
    // Takes what is still buffered. The size is within the limit here, so at least one byte is
    // asked for and an excess still shows in the check below.
    m_releaseBytes += reply->read(m_settings.maxReleaseInfoSize + 1 - m_releaseBytes.size());
    ReleaseInfo release;
    try {
        if (m_releaseBytes.size() > m_settings.maxReleaseInfoSize)
            throw base::Error(texts::invalidInformationFile());
        // The setup is taken from where the information file came from, after redirects.
        if (isPlainHttp(reply->url()) && !m_settings.allowPlainHttp)
            throw base::Error(texts::insecureAddress(reply->url().host()));
        release = ReleaseInfo::parse(m_releaseBytes, reply->url(), m_settings.maxSetupSize, m_publicKey);
    } catch (const base::Error& e) {
        showFailure(e.userText());
        abort();
        return;
    }
    offer(release);
}

void WebUpdate::offer(const ReleaseInfo& release)
{
    // An equal or older release ends the update quietly, without the aborted signal.
    if (!ReleaseInfo::isNewer(release.version, m_settings.currentVersion)) {
        m_prompter.message(texts::noUpdateAvailable(m_settings.currentVersion), base::Prompter::Icon::Information,
                           texts::updateCaption());
        // Cleared before the signals, so that a slot may start a new update.
        m_running = false;
        emit noUpdateAvailable();
        emit finished(Outcome::NoUpdate);
        return;
    }
    const base::Prompter::Answer answer = m_prompter.ask(
        texts::updateCaption(), texts::askUpgrade(release.version, m_settings.currentVersion, release.setupSize),
        base::Prompter::Icon::Question, {base::Prompter::Answer::Yes, base::Prompter::Answer::No},
        base::Prompter::Answer::Yes);
    // A refusal counts as an abort but needs no message.
    if (answer != base::Prompter::Answer::Yes) {
        abort();
        return;
    }
    m_release = release;
    if (!prepareDownloadFile(release.setupUrl)) {
        showFailure(texts::downloadNotSaved());
        abort();
        return;
    }
    emit progressChanged(0);
    m_reply = get(release.setupUrl);
    // -1 stands for no announced length. It is set before control returns to the event loop, so
    // the handlers connected below find it ready.
    m_httpLength = -1;
    connect(m_reply, &QNetworkReply::metaDataChanged, this, [this] {
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid())
            m_httpLength = length.toLongLong();
        // A length above the signed size is refused from the headers, before the body is fetched.
        if (length.isValid() && length.toLongLong() > m_release.setupSize) {
            m_stop = Stop::TooLarge;
            m_reply->abort();
        }
    });
    connect(m_reply, &QNetworkReply::readyRead, this, &WebUpdate::setupDataArrived);
    connect(m_reply, &QNetworkReply::finished, this, &WebUpdate::setupArrived);
}

bool WebUpdate::prepareDownloadFile(const QUrl& setupUrl)
{
    const QString base = m_settings.downloadFolder.isEmpty() ? QDir::tempPath() : m_settings.downloadFolder;
    // A folder of its own, readable by this user only, so that nobody else can swap the
    // file between the signature check and the start.
    QTemporaryDir dir(QDir(base).filePath(QStringLiteral("ContoAnnuale-aggiornamento-XXXXXX")));
    if (!dir.isValid())
        return false;
    // The local object would delete the folder when this function returns. From here m_downloadDir
    // is what removeDownload() goes by.
    dir.setAutoRemove(false);
    m_downloadDir = dir.path();
    m_downloadPath = QDir(m_downloadDir).filePath(downloadName(setupUrl));
    try {
        m_download = std::make_unique<base::SafeFile>(m_downloadPath, base::FileAccess::Private);
    } catch (const base::Error&) {
        return false;
    }
    return true;
}

void WebUpdate::setupDataArrived()
{
    // Also called from setupArrived(), possibly while an abort() below is still running; m_stop
    // then makes it return at once.
    if (!m_reply || m_stop != Stop::None || !m_reply->isReadable())
        return;
    const QByteArray chunk = m_reply->readAll();
    // With 900 of 1000 bytes received, a chunk of 101 stops the download and none of that chunk is
    // written.
    if (m_received + chunk.size() > m_release.setupSize) {
        m_stop = Stop::TooLarge;
        m_reply->abort();
        return;
    }
    bool written = m_download != nullptr;
    if (written) {
        try {
            m_download->write(chunk);
        } catch (const base::Error&) {
            written = false;
        }
    }
    if (!written) {
        m_stop = Stop::NotSaved;
        // abort() can run setupArrived() to its end, which clears m_reply and m_download, so the
        // function must return right after it.
        m_reply->abort();
        return;
    }
    m_received += chunk.size();
    // Multiplied first to keep the precision: 1500 of 4000 bytes gives 37. ReleaseInfo::parse
    // admits no size below 1, so the divisor is never zero.
    const int percent = static_cast<int>(m_received * 100 / m_release.setupSize);
    if (percent != m_percent) {
        m_percent = percent;
        emit progressChanged(percent);
    }
}

void WebUpdate::setupArrived()
{
    // Fetches the last buffered bytes; this needs m_reply and so comes before it is cleared.
    setupDataArrived();
    QNetworkReply* reply = m_reply;
    m_reply = nullptr;
    reply->deleteLater();
    // A transfer without an error is not enough: the count must equal the signed size and not fall
    // short of the announced length.
    const bool received = m_stop == Stop::None && reply->error() == QNetworkReply::NoError &&
                          !(m_httpLength >= 0 && m_received < m_httpLength) &&
                          m_received == m_release.setupSize;
    bool flushed = m_download != nullptr;
    if (received && flushed) {
        try {
            // Only a full download is committed, and a failure here counts as one of saving.
            m_download->commit();
        } catch (const base::Error&) {
            flushed = false;
        }
    }
    // The file object is released before the file is hashed and started, or its folder deleted.
    m_download.reset();
    const bool complete = received && flushed;
    if (complete) {
        runVerifiedSetup();
        return;
    }
    // Nothing of a failed download stays behind, not even while its message is shown.
    removeDownload();

    // Our own stops come first, since after them the reply reports only a cancelled operation.
    if (m_stop == Stop::TooLarge) {
        showFailure(texts::downloadIncomplete());
    } else if (m_stop == Stop::NotSaved || !flushed) {
        showFailure(texts::downloadNotSaved());
    } else if (reply->error() != QNetworkReply::NoError) {
        switch (failureOf(*reply)) {
        case Failure::Missing:
            showFailure(texts::fileLost(m_release.setupUrl.fileName()));
            break;
        case Failure::Unauthorized:
            showFailure(texts::authenticationRequired(m_release.setupUrl.host()));
            break;
        case Failure::Unreachable:
            showFailure(texts::hostUnreachable(m_release.setupUrl.host()));
            break;
        case Failure::Lost:
            showFailure(texts::connectionLost());
            break;
        }
    } else if (m_httpLength >= 0 && m_received < m_httpLength) {
        // The server closed the connection before the end it had announced.
        showFailure(texts::connectionLost());
    } else {
        // The transfer ended normally, but not at the signed size: for example 800 bytes, as
        // announced, where the signature names 1000.
        showFailure(texts::downloadIncomplete());
    }
    abort();
}

void WebUpdate::runVerifiedSetup()
{
    const QString path = m_downloadPath;
    // The file on disk, which is what will run, must be the one the signed information names.
    const std::optional<QByteArray> digest = fileSha256(path);
    // An unreadable file fails like a wrong digest, and the download is gone before the message
    // appears.
    if (!digest || *digest != m_release.setupSha256 || QFileInfo(path).size() != m_release.setupSize) {
        removeDownload();
        m_prompter.message(texts::badSignature(), base::Prompter::Icon::Error, texts::updateCaption());
        abort();
        return;
    }
    // Adds the right to execute, for the owner alone; group and others get no access.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser |
                                    QFile::WriteUser | QFile::ExeUser);
    if (!m_runner(path)) {
        removeDownload();
        showFailure(texts::setupNotStarted());
        abort();
        return;
    }
    // The setup runs from its folder: it stays.
    m_downloadDir.clear();
    emit progressChanged(100);
    m_prompter.message(texts::setupStarted(), base::Prompter::Icon::Information, texts::updateCaption());
    finish(Outcome::SetupStarted);
}

void WebUpdate::showFailure(const QString& text)
{
    m_prompter.message(text, base::Prompter::Icon::Warning, texts::updateCaption());
}

void WebUpdate::abort()
{
    // Cleared first, so that a slot may call start() again. Callers show their message before
    // coming here.
    m_running = false;
    emit aborted();
    emit finished(Outcome::Aborted);
}

void WebUpdate::finish(Outcome outcome)
{
    m_running = false;
    emit finished(outcome);
}

void WebUpdate::discardReply()
{
    if (!m_reply)
        return;
    QNetworkReply* reply = m_reply;
    m_reply = nullptr;
    // Disconnected before the abort, which would otherwise emit finished and call back into an
    // object that is being destroyed.
    disconnect(reply, nullptr, this, nullptr);
    reply->abort();
    delete reply;
}

void WebUpdate::removeDownload()
{
    // The file must be closed first: Windows does not delete a folder that holds an open one.
    m_download.reset();
    // Makes repeated calls harmless. The test is essential, because a QDir made from an empty path
    // means the current directory, which would then be deleted with its contents.
    if (m_downloadDir.isEmpty())
        return;
    QDir(m_downloadDir).removeRecursively();
    m_downloadDir.clear();
}

} // namespace net
