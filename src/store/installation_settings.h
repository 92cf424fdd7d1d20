#pragma once

#include <QString>

#include "base/program_folder.h"

namespace store {

/// The installation's own values, from "Installazione.ini" of the installation folder
/// (written by the build or the installer; the program only reads it). They belong to the
/// installation, not to an entity's data: a data folder chosen with --dir never supplies them.
struct InstallationSettings
{
    QString initialPassword;
    QString firstAccessHint;
    QString supportMailAddress;
    QString transmissionServiceAddress;
    QString updateServerAddress;
    QString updatePublicKey; // Ed25519, hexadecimal
    /// "UpdateAllowHttp=1": the update may use a plain http server address. Off unless
    /// the file says so.
    bool updateAllowHttp = false;
    /// The version history keeps every save of the last `historyAllDays` days
    /// ("StoricoGiorniTutte"), then the last save of each day up to `historyDailyDays`
    /// days back ("StoricoGiorniGiornalieri").
    int historyAllDays = 30;
    int historyDailyDays = 365;

    static QString fileName() { return QStringLiteral("Installazione.ini"); }

    /// The system-wide file, read when the executable's folder has none:
    /// "/etc/contoannuale/Installazione.ini" (on Windows, "ContoAnnuale" in the ProgramData folder).
    static QString systemFile();

    /// Reads the file of the installation folder (the executable's, `folder.installDir()`),
    /// or else `systemFile`; never the file of the data folder `folder.dir()`. Throws
    /// base::Error when neither has it or the initial password is missing: without it the
    /// first start could not set a password.
    static InstallationSettings load(const base::ProgramFolder& folder);
    static InstallationSettings load(const base::ProgramFolder& folder, const QString& systemFile);
};

} // namespace store
