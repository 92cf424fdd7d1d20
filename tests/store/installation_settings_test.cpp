/*
 * Checks which settings file InstallationSettings::load picks when copies lie in the data folder,
 * the installation folder and a system path. The installation's file wins and the system one is
 * the fallback. A copy in the data folder is ignored even if it is the only one, in which case the
 * load throws.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "base/error.h"
#include "store/installation_settings.h"

using store::InstallationSettings;

namespace {

// Puts the same label in the password and in the address, so both fields show which copy was read.
void writeSettings(const QString& dir, const char* password)
{
    QDir().mkpath(dir);
    QFile file(QDir(dir).filePath(InstallationSettings::fileName()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("[INSTALLAZIONE]\nInitialPassword=") + password +
               "\nUpdateServerAddress=https://" + password + ".example\n");
}

} // namespace

TEST(InstallationSettings, AreReadFromTheInstallationNeverFromTheDataFolder)
{
    struct Case
    {
        const char* name;
        bool inData;
        bool inInstallation;
        bool inSystem;
        const char* expected; // nothing: no settings, the start stops
    };
    const Case cases[] = {
        {"installation and data folder", true, true, true, "installazione"},
        {"installation only", false, true, false, "installazione"},
        {"data folder and system", true, false, true, "sistema"},
        {"system only", false, false, true, "sistema"},
        {"data folder only", true, false, false, nullptr},
        {"none", false, false, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new directory for each case, so that no file of an earlier case is found.
        QTemporaryDir tmp;
        const QString data = tmp.filePath(QStringLiteral("ente"));
        const QString install = tmp.filePath(QStringLiteral("RUOLA2016"));
        const QString system = tmp.filePath(QStringLiteral("etc"));
        // The data and installation folders exist even without a settings file, so only the file's
        // presence varies.
        QDir().mkpath(data);
        QDir().mkpath(install);
        if (c.inData)
            writeSettings(data, "dati");
        if (c.inInstallation)
            writeSettings(install, "installazione");
        if (c.inSystem)
            writeSettings(system, "sistema");
        const base::ProgramFolder folder(data, install);
        const QString systemFile = QDir(system).filePath(InstallationSettings::fileName());
        if (c.expected) {
            const InstallationSettings s = InstallationSettings::load(folder, systemFile);
            EXPECT_EQ(s.initialPassword, QString::fromLatin1(c.expected));
            EXPECT_EQ(s.updateServerAddress, QStringLiteral("https://") + QString::fromLatin1(c.expected) +
                                                 QStringLiteral(".example"));
        } else {
            // Covers no file at all and a file in the data folder only.
            EXPECT_THROW(InstallationSettings::load(folder, systemFile), base::Error);
        }
    }
}
