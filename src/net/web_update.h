#pragma once

#include <functional>
#include <memory>

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

#include "base/prompter.h"
#include "base/safe_file.h"
#include "net/release_info.h"
#include "net/update_settings.h"

class QNetworkAccessManager;
class QNetworkReply;

namespace net {

/// The online update behind the dialog "Aggiornamento via Internet": reads the release
/// information file of the update server (https only, unless the installation allows
/// plain http), checks its Ed25519 signature against the installation's public key before
/// believing any of it, compares the signed version with the one running, asks the user,
/// downloads the setup program into a new private folder of temporary files, checks it
/// against the signed size and SHA-256 digest and only then starts it. Every message goes through the Prompter; the outcome comes as signals.
/// Runs on the event loop: start() returns at once.
class WebUpdate : public QObject
{
    Q_OBJECT

public:
    enum class Outcome { SetupStarted, NoUpdate, Aborted };
    /// Starts the verified setup program at that path without waiting for it; false when
    /// it could not be started.
    using SetupRunner = std::function<bool(const QString& setupPath)>;

    /// Without a runner the setup is started as a process of its own (startSetup()).
    WebUpdate(base::Prompter& prompter, UpdateSettings settings, SetupRunner runner = {},
              QObject* parent = nullptr);
    /// An update still running is stopped and its download deleted.
    ~WebUpdate() override;

    /// "Avvia Aggiornamento": the notice about modem connections, then the check. Does
    /// nothing while an update runs.
    void start();
    bool isRunning() const { return m_running; }

    /// The runner used without another: QProcess::startDetached of the file with no
    /// arguments, in the file's folder.
    static bool startSetup(const QString& setupPath);

signals:
    /// The download's progress, 0 to 100.
    void progressChanged(int percent);
    /// The update ended without starting a setup: failure, refusal, information that did
    /// not pass the signature check, or a setup that is not the one it names.
    void aborted();
    /// The server has no later version.
    void noUpdateAvailable();
    /// The update ended; sent after aborted() or noUpdateAvailable().
    void finished(net::WebUpdate::Outcome outcome);

private:
    enum class Stop { None, TooLarge, NotSaved };

    void requestReleaseInfo();
    void releaseInfoArrived();
    void offer(const ReleaseInfo& release);
    bool prepareDownloadFile(const QUrl& setupUrl);
    void setupDataArrived();
    void setupArrived();
    void runVerifiedSetup();
    QNetworkReply* get(const QUrl& url);
    void showFailure(const QString& text);
    void abort();
    void finish(Outcome outcome);
    void discardReply();
    void removeDownload();

    base::Prompter& m_prompter;
    UpdateSettings m_settings;
    SetupRunner m_runner;
    QNetworkAccessManager* m_network;
    QPointer<QNetworkReply> m_reply;
    QByteArray m_publicKey;
    QByteArray m_releaseBytes;
    ReleaseInfo m_release;
    QString m_downloadDir;
    QString m_downloadPath;
    /// The setup being received; it takes its name only once whole and synced.
    std::unique_ptr<base::SafeFile> m_download;
    qint64 m_received = 0;
    qint64 m_httpLength = -1; // the Content-Length of the setup's answer, -1 for none
    int m_percent = 0;
    Stop m_stop = Stop::None;
    bool m_running = false;
};

} // namespace net
