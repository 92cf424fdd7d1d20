#include "store/data_files.h"

#include "base/error.h"
#include "store/entity_settings.h"
#include "store/ini_file.h"

namespace store {

namespace {

const QString LOGIN = QStringLiteral("LOGIN");
const QString PASSWORD = QStringLiteral("PASSWORD");

} // namespace

base::FileAccess dataFileAccess(const QString& fileName)
{
    for (const QString& secret : {entitySettingsFileName(), historyFileName()}) {
        if (fileName.compare(secret, Qt::CaseInsensitive) == 0)
            return base::FileAccess::Private;
    }
    return base::FileAccess::Shared;
}

QByteArray withoutPassword(const QByteArray& enteIni)
{
    // Read and written by the settings reader itself, so that no way of writing the file
    // (line ends, byte-order mark, letter case, blanks) can hide the entry from the filter.
    IniFile ini(entitySettingsFileName(), enteIni);
    ini.removeValue(LOGIN, PASSWORD);
    return ini.toBytes();
}

std::optional<QString> storedPassword(const QByteArray& enteIni)
{
    QByteArray bytes = enteIni;
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        try {
            return IniFile(entitySettingsFileName(), bytes).value(LOGIN, PASSWORD);
        } catch (const base::Error&) {
            return std::nullopt;
        }
    }
    bytes.replace('\0', QByteArray());
    return IniFile(entitySettingsFileName(), bytes).value(LOGIN, PASSWORD);
}

QByteArray withPassword(const QByteArray& enteIni, const QString& stored)
{
    IniFile ini(entitySettingsFileName(), enteIni);
    ini.setValue(LOGIN, PASSWORD, stored);
    return ini.toBytes();
}

} // namespace store
