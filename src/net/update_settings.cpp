/*
 * Supplies the update's fixed values and combines them with an installation's stored settings.
 */
#include "net/update_settings.h"

namespace net {

QString UpdateSettings::programVersion()
{
    return QStringLiteral("12.05");
}

QString UpdateSettings::releaseInfoPath()
{
    return QStringLiteral("/Update/SwDownload/RUOLA") + QString::number(CA_SURVEY_YEAR) +
           QStringLiteral("/release.inf");
}

UpdateSettings UpdateSettings::fromInstallation(const store::InstallationSettings& installation)
{
    UpdateSettings s;
    QString server = installation.updateServerAddress.trimmed();
    while (server.endsWith(QLatin1Char('/')))
        server.chop(1);
    // A malformed address gives an invalid URL under StrictMode; WebUpdate refuses that and an
    // empty one alike.
    if (!server.isEmpty())
        s.releaseInfoUrl = QUrl(server + releaseInfoPath(), QUrl::StrictMode);
    s.currentVersion = programVersion();
    s.publicKeyHex = installation.updatePublicKey.trimmed();
    s.allowPlainHttp = installation.updateAllowHttp;
    return s;
}

} // namespace net
