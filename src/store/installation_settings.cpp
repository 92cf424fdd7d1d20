#include "store/installation_settings.h"

#include <QDir>
#include <QFileInfo>

#include "base/error.h"
#include "store/ini_file.h"

namespace store {

InstallationSettings InstallationSettings::load(const base::ProgramFolder& folder)
{
    QString path = folder.path(fileName());
    if (!QFileInfo::exists(path))
        path = QDir(folder.installDir()).filePath(fileName());
    if (!QFileInfo::exists(path))
        throw base::Error(QStringLiteral("File delle impostazioni di installazione non trovato: ") + path);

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
    if (s.initialPassword.isEmpty())
        throw base::Error(QStringLiteral("La password iniziale manca nel file ") + path);
    return s;
}

} // namespace store
