#pragma once

#include <QString>

#include "base/program_folder.h"

namespace store {

/// The installation's own values, from "Installazione.ini" of the installation folder
/// (written by the build or the installer; the program only reads it).
struct InstallationSettings
{
    QString initialPassword;
    QString firstAccessHint;
    QString supportMailAddress;
    QString transmissionServiceAddress;
    QString updateServerAddress;
    QString updatePublicKey; // Ed25519, hexadecimal

    static QString fileName() { return QStringLiteral("Installazione.ini"); }

    /// Reads the file of the program folder, or else of the installation folder. Throws
    /// base::Error when neither has it or the initial password is missing: without it the
    /// first start could not set a password.
    static InstallationSettings load(const base::ProgramFolder& folder);
};

} // namespace store
