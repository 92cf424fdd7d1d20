/*
 * Holds the Italian wording of the mail and update dialogs, one function for each text. Fixed
 * texts are returned as they are; the others join literals with their arguments, which go in
 * unchanged, so a caller passes paths and versions in the form the user should read. Multi-line
 * mail texts break with "\r\n", the update texts with a lone "\r".
 */
#include "net/net_texts.h"

#include "base/italian.h"

namespace net::texts {

QString supportSubject()
{
    // The year is part of the fixed text here, while archiveBody takes its year from
    // CA_SURVEY_YEAR.
    return QStringLiteral("SOFTWARE Ruolaria 2015");
}

QString archiveSubject(const QString& ente)
{
    // An empty ente leaves just the prefix "C.A. " as the subject.
    return QStringLiteral("C.A. ") + ente;
}

QString archiveBody()
{
    return QStringLiteral("File Conto Annuale ") + QString::number(CA_SURVEY_YEAR);
}

QString mailFailed()
{
    // Mailer uses this for every failure without a more precise text, exceptions included.
    return QStringLiteral("Errore durante la trasmissione.");
}

QString mailClientError(int code)
{
    // The code is appended in decimal: 3 gives "Errore durante la trasmissione : 3".
    return QStringLiteral("Errore durante la trasmissione : ") + QString::number(code);
}

QString archiveCannotBeSent()
{
    return QStringLiteral("Il file non può essere trasmesso. Provare ad usare Outlook o Outlook express.");
}

QString invioCaption()
{
    return QStringLiteral("Invio File Trasmissione");
}

QString invioNotice()
{
    return QStringLiteral("Attenzione!\r\nLa funzione che hai attivato è riservata ai clienti aderenti al servizio "
                          "VM\r\ndi trasmissione dati del Conto Annuale verso la Ragioneria dello Stato.\r\nSe non "
                          "si aderisce al servizio l'e-mail sarà automaticamente scartata.");
}

QString noMailClient()
{
    // Mailer shows this for a NoMailClient result; for a support mail the address from
    // writeToAddress follows it.
    return QStringLiteral("Nessun programma di posta ha preso in carico il messaggio: su questo computer non è "
                          "configurato un programma di posta predefinito.");
}

QString archiveFolderQuestion(const QString& folder)
{
    // Follows a failure text in the same message and ends in a question, so it needs a prompt with
    // Yes and No. The folder stands on a line of its own.
    return QStringLiteral("Il messaggio non è stato inviato. L'archivio da trasmettere si trova nella cartella:\r\n") +
           folder + QStringLiteral("\r\n\r\nAprire la cartella?");
}

QString folderCannotBeOpened(const QString& folder)
{
    return QStringLiteral("Impossibile aprire la cartella ") + folder + QStringLiteral(".");
}

QString writeToAddress(const QString& address)
{
    return QStringLiteral("Per scriverci usare il proprio programma di posta, all'indirizzo ") + address +
           QStringLiteral(".");
}

QString updateCaption()
{
    return QStringLiteral("Aggiornamento via Internet");
}

QString updateIntro()
{
    return QStringLiteral("Il programma effettuerà una verifica sulla disponibilità di una versione più recente del  "
                          "programma  e nel caso affermativo avvierà la procedura di aggiornamento.");
}

QString updateStartButton()
{
    return QStringLiteral("Avvia Aggiornamento");
}

QString updateCloseButton()
{
    return QStringLiteral("Non Aggiornare");
}

QString updateAbortedCaption()
{
    return QStringLiteral("Aggiornamento annullato");
}

QString updateNotAvailableCaption()
{
    return QStringLiteral("Aggiornamento non disponibile");
}

QString modemNotice()
{
    // The breaks fall inside sentences with no blank beside them, so dropping one would run two
    // words together.
    return QStringLiteral("Si avverte che se si dispone di una connessione diretta ad Internet\rtramite Modem, tale "
                          "connessione non sarà automaticamente chiusa  al\rtermine della procedura di "
                          "aggiornamento. Quindi la connessione dovrà\ressere chiusa manualmente");
}

QString askUpgrade(const QString& newVersion, const QString& currentVersion, qint64 sizeBytes)
{
    // Rounds up to whole kilobytes, so a small file is never announced as 0 KB: 1 byte gives 1,
    // 1024 bytes give 1 and 1025 give 2.
    const qint64 kilobytes = (sizeBytes + 1023) / 1024;
    // The new version comes first and the installed one second; both are plain strings, so the
    // compiler won't notice a swap.
    return QStringLiteral("E' disponibile la versione ") + newVersion + QStringLiteral(" del programma (versione ") +
           QStringLiteral("installata: ") + currentVersion + QStringLiteral(").\rDimensione del file da scaricare: ") +
           base::formatItalianNumber(static_cast<double>(kilobytes), 0, true) +
           QStringLiteral(" KB.\r\rScaricare e installare l'aggiornamento ora?");
}

QString connectionLost()
{
    return QStringLiteral("La connessione con il server degli aggiornamenti si è interrotta.\rRiprovare più tardi.");
}

QString hostUnreachable(const QString& host)
{
    // The host appears inside brackets, so it should be the bare name or address to check.
    return QStringLiteral("Impossibile collegarsi al server degli aggiornamenti (") + host +
           QStringLiteral(").\rVerificare la connessione ad Internet e riprovare.");
}

QString fileLost(const QString& fileName)
{
    // Concerns the update package itself and names it; noInformationFile is for the file that
    // describes the update.
    return QStringLiteral("Il file dell'aggiornamento (") + fileName +
           QStringLiteral(") non è presente sul server degli aggiornamenti.");
}

QString noInformationFile()
{
    return QStringLiteral("Il file con le informazioni sull'aggiornamento non è presente sul server degli "
                          "aggiornamenti.");
}

QString invalidInformationFile()
{
    // For an information file that was received but cannot be used, as opposed to a missing one.
    return QStringLiteral("Il file con le informazioni sull'aggiornamento non è valido.");
}

QString noUpdateAvailable(const QString& currentVersion)
{
    // Tells the user the installed version is current, so it fits only after a completed check,
    // not after a failed one.
    return QStringLiteral("Non sono disponibili versioni più recenti del programma.\rLa versione installata (") +
           currentVersion + QStringLiteral(") è aggiornata.");
}

QString downloadIncomplete()
{
    // Covers both a short download and one that differs from what the server announced. It
    // promises that nothing is installed, so it belongs on a path that ends before the setup
    // starts.
    return QStringLiteral("Il file dell'aggiornamento scaricato non è completo o non corrisponde a quello indicato "
                          "dal server.\rL'aggiornamento non sarà installato.");
}

QString downloadNotSaved()
{
    return QStringLiteral("Impossibile salvare il file dell'aggiornamento nella cartella dei file temporanei.");
}

QString badSignature()
{
    // States that the file has already been deleted, so the deletion must come before this
    // message.
    return QStringLiteral("Il programma di installazione scaricato non ha una firma digitale valida.\rPer "
                          "sicurezza non sarà eseguito e il file è stato eliminato.");
}

QString untrustedInformation()
{
    // Here the signature of the information file failed, not that of the setup program, and the
    // text promises that no download follows.
    return QStringLiteral("Il file con le informazioni sull'aggiornamento non ha una firma digitale valida.\rPer "
                          "sicurezza l'aggiornamento non sarà scaricato.");
}

QString insecureAddress(const QString& host)
{
    // Blames this installation's rule against unprotected connections, not a network fault, so
    // retrying is not suggested.
    return QStringLiteral("Il server degli aggiornamenti (") + host +
           QStringLiteral(") non usa una connessione protetta (https).\rQuesta installazione non consente "
                          "l'aggiornamento attraverso una connessione non protetta.");
}

QString authenticationRequired(const QString& host)
{
    // The program sends no credentials, so the text points to the configured address or to support
    // instead of asking for a password.
    return QStringLiteral("Il server degli aggiornamenti (") + host +
           QStringLiteral(") ha rifiutato la richiesta perché richiede un'autenticazione.\rIl programma non "
                          "invia credenziali: verificare l'indirizzo del server nel file Installazione.ini o "
                          "rivolgersi all'assistenza.");
}

QString updateNotConfigured()
{
    // One text serves for a missing server address and a missing public key, both kept in
    // Installazione.ini.
    return QStringLiteral("L'aggiornamento via Internet non è configurato in questa installazione (indirizzo del "
                          "server o chiave pubblica mancanti nel file Installazione.ini).");
}

QString setupNotStarted()
{
    return QStringLiteral("Impossibile avviare il programma di installazione dell'aggiornamento.");
}

QString setupStarted()
{
    // Says the setup is already running, so it is for use after a successful launch;
    // setupNotStarted is its counterpart. The user is asked to close the program by hand.
    return QStringLiteral("Il programma di installazione dell'aggiornamento è stato avviato.\rChiudere Conto "
                          "Annuale prima di proseguire con l'installazione.");
}

} // namespace net::texts
