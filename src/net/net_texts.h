#pragma once

#include <QString>

namespace net::texts {

/// Texts of the mail and of the online update. Each keeps its exact characters ("\r"
/// included); the windows turn "\r\n" and "\r" into line breaks when they show them.

// Mail.
QString supportSubject(); // "SOFTWARE Ruolaria 2015"
QString archiveSubject(const QString& ente); // "C.A. " + ENTE
QString archiveBody(); // "File Conto Annuale " + the survey year
QString mailFailed(); // "Errore durante la trasmissione."
QString mailClientError(int code); // "Errore durante la trasmissione : " + code
QString archiveCannotBeSent(); // the advice to use another mail client
QString invioCaption(); // "Invio File Trasmissione"
QString invioNotice();
QString noMailClient(); // no mail client took the mail
QString archiveFolderQuestion(const QString& folder); // where the archive is; open the folder?
QString folderCannotBeOpened(const QString& folder);
QString writeToAddress(const QString& address); // the support address, to write from any client

// Online update: the dialog.
QString updateCaption(); // "Aggiornamento via Internet"
QString updateIntro();
QString updateStartButton();
QString updateCloseButton();
QString updateAbortedCaption(); // "Aggiornamento annullato"
QString updateNotAvailableCaption(); // "Aggiornamento non disponibile"
QString modemNotice();

// Online update: the messages of the check, the download and the setup.
QString askUpgrade(const QString& newVersion, const QString& currentVersion, qint64 sizeBytes);
QString connectionLost();
QString hostUnreachable(const QString& host);
QString fileLost(const QString& fileName);
QString noInformationFile();
QString invalidInformationFile();
QString noUpdateAvailable(const QString& currentVersion);
QString downloadIncomplete();
QString downloadNotSaved();
QString badSignature();
QString untrustedInformation();
QString insecureAddress(const QString& host);
QString authenticationRequired(const QString& host);
QString updateNotConfigured();
QString setupNotStarted();
QString setupStarted();

} // namespace net::texts
