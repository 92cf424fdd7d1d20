#include "store/installation_settings.h"

#include <algorithm>

#include <QDir>
#include <QFileInfo>

#include "base/error.h"
#include "store/ini_file.h"

namespace store {

QString InstallationSettings::systemFile()
{
#ifdef Q_OS_WIN
    const QString programData = qEnvironmentVariable("ProgramData", QStringLiteral("C:/ProgramData"));
    return QDir(programData).filePath(QStringLiteral("ContoAnnuale/") + fileName());
#else
    return QStringLiteral("/etc/contoannuale/") + fileName();
#endif
}

InstallationSettings InstallationSettings::load(const base::ProgramFolder& folder)
{
    return load(folder, systemFile());
}

InstallationSettings InstallationSettings::load(const base::ProgramFolder& folder, const QString& systemFile)
{
    // The data folder is deliberately not looked at: whoever may write there must not
    // choose the initial password, the update key or the update server.
    QString path = QDir(folder.installDir()).filePath(fileName());
    if (!QFileInfo::exists(path)) {
        if (systemFile.isEmpty() || !QFileInfo::exists(systemFile))
            throw base::Error(QStringLiteral("File delle impostazioni di installazione non trovato: ") + path);
        path = systemFile;
    }

    const IniFile ini(path);
    const QString section = QStringLiteral("INSTALLAZIONE");
    auto read = [&](const char* key) { return ini.value(section, QString::fromLatin1(key)).value_or(QString()); };
    InstallationSettings s;
    s.initialPassword = read("InitialPassword");
    s.firstAccessHint = read("FirstAccessHint");
    s.supportMailAddress = read("SupportMailAddress");
    s.transmissionServiceAddress = read("TransmissionServiceAddress");
    s.updateServerAddress = read("UpdateServerAddress");
    s.updatePublicKey = read("UpdatePublicKey");
    s.updateAllowHttp = read("UpdateAllowHttp") == u"1";
    // A missing, unreadable or negative number of days keeps the default.
    auto days = [&](const char* key, int fallback) {
        bool ok = false;
        const int n = read(key).trimmed().toInt(&ok);
        return ok && n >= 0 && n <= 36600 ? n : fallback;
    };
    s.historyAllDays = days("StoricoGiorniTutte", s.historyAllDays);
    s.historyDailyDays = std::max(s.historyAllDays, days("StoricoGiorniGiornalieri", s.historyDailyDays));
    if (s.initialPassword.isEmpty())
        throw base::Error(QStringLiteral("La password iniziale manca nel file ") + path);
    return s;
}

} // namespace store
