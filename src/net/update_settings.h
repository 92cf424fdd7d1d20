#pragma once

#include <chrono>

#include <QString>
#include <QUrl>

#include "store/installation_settings.h"

namespace net {

/// What the online update needs to know: where the release information file is, the
/// version running, the key that signs the setup programs, and the limits of a download.
struct UpdateSettings
{
    QUrl releaseInfoUrl;
    QString currentVersion;
    QString publicKeyHex; // Ed25519, 64 hexadecimal digits
    /// Whether a plain http address may be used for the update; https only otherwise.
    bool allowPlainHttp = false;
    /// Where the download folder of the setup program is made; empty for the system's
    /// folder of temporary files.
    QString downloadFolder;
    qint64 maxSetupSize = qint64(256) * 1024 * 1024;
    qint64 maxReleaseInfoSize = 64 * 1024;
    /// A request that receives nothing for this long is given up.
    std::chrono::milliseconds timeout = std::chrono::seconds(30);

    /// The version of this program ("12.05").
    static QString programVersion();
    /// The release information file's path on the update server:
    /// "/Update/SwDownload/RUOLA" + the survey year + "/release.inf".
    static QString releaseInfoPath();
    /// The settings of this installation: the update server address (a trailing "/"
    /// dropped) + releaseInfoPath(), the update public key, whether plain http is allowed
    /// and the program's version. An
    /// empty server address gives an empty releaseInfoUrl.
    static UpdateSettings fromInstallation(const store::InstallationSettings& installation);
};

} // namespace net
