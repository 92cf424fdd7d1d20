/*
 * Hands a mail to the Windows mail client through MAPISendMail, which is looked up at run time in
 * MAPI32.DLL. compose() first checks the attachments, then the registry value, the library and the
 * function: a bad attachment gives Failed, a miss in the other three gives NoMailClient. Only then
 * does it convert the texts, fill the MAPI structures that point into them, and map the returned
 * status to a MailResult.
 */
#include "net/mapi_mail_composer.h"

#include <deque>
#include <vector>

#include <windows.h>

#include <mapi.h>

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace net {

namespace {

/// Windows marks an installed Simple MAPI mail system with this registry value.
bool mailSystemRegistered()
{
    // A missing key or value reads as an empty text and so counts as not registered.
    const QSettings messaging(QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows Messaging Subsystem"),
                              QSettings::NativeFormat);
    return messaging.value(QStringLiteral("MAPI")).toString() == QStringLiteral("1");
}

// Owns the DLL handle for one compose() call. The function pointer taken from the module is valid
// only while this object lives, and copying is barred because two owners would free the handle
// twice.
class Library
{
public:
    Library()
        : m_module(LoadLibraryW(L"MAPI32.DLL"))
    {
    }
    ~Library()
    {
        if (m_module)
            FreeLibrary(m_module);
    }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
    HMODULE module() const { return m_module; }

private:
    HMODULE m_module;
};

} // namespace

MailResult MapiMailComposer::compose(const MailMessage& message)
{
    // One path that is not a file rejects the whole mail, so it never leaves with an attachment
    // missing.
    for (const QString& file : message.attachments) {
        if (!QFileInfo(file).isFile())
            return {MailResult::Kind::Failed, 0};
    }
    if (!mailSystemRegistered())
        return {MailResult::Kind::NoMailClient, 0};
    const Library library;
    if (!library.module())
        return {MailResult::Kind::NoMailClient, 0};
    auto* sendMail = reinterpret_cast<LPMAPISENDMAIL>(
        reinterpret_cast<void*>(GetProcAddress(library.module(), "MAPISendMail")));
    if (!sendMail)
        return {MailResult::Kind::NoMailClient, 0};

    // Simple MAPI's ANSI interface takes texts in the system's code page. Every buffer
    // below lives until MAPISendMail returns.
    std::deque<QByteArray> texts; // growing it keeps the earlier buffers where they are
    auto keep = [&texts](const QString& text) {
        texts.push_back(text.toLocal8Bit());
        return texts.back().data();
    };

    std::vector<MapiRecipDesc> recipients;
    for (const QString& address : message.recipients) {
        // Empty addresses are skipped; if none is left, the mail goes to the client with a count
        // of zero and no recipient list.
        if (address.isEmpty())
            continue;
        MapiRecipDesc r{};
        r.ulRecipClass = MAPI_TO;
        r.lpszName = keep(address);
        r.lpszAddress = keep(QStringLiteral("SMTP:") + address);
        recipients.push_back(r);
    }
    std::vector<MapiFileDesc> files;
    for (const QString& path : message.attachments) {
        MapiFileDesc f{};
        // Position -1 tells MAPI that the attachment has no place within the body text.
        f.nPosition = static_cast<ULONG>(-1);
        f.lpszPathName = keep(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()));
        f.lpszFileName = keep(QFileInfo(path).fileName());
        files.push_back(f);
    }
    MapiRecipDesc sender{};
    sender.ulRecipClass = MAPI_ORIG;
    sender.lpszName = keep(message.senderName);

    MapiMessage mail{};
    mail.lpszSubject = keep(message.subject);
    mail.lpszNoteText = keep(message.body);
    mail.lpOriginator = message.senderName.isEmpty() ? nullptr : &sender;
    mail.nRecipCount = static_cast<ULONG>(recipients.size());
    // The pointers into the vectors are taken after the last push_back, since growth could move
    // the elements.
    mail.lpRecips = recipients.empty() ? nullptr : recipients.data();
    mail.nFileCount = static_cast<ULONG>(files.size());
    mail.lpFiles = files.empty() ? nullptr : files.data();

    // No parent window: the compose window stands on its own.
    const ULONG status = sendMail(0, 0, &mail, MAPI_LOGON_UI | MAPI_NEW_SESSION | MAPI_DIALOG, 0);
    if (status == SUCCESS_SUCCESS)
        return {MailResult::Kind::Handed, 0};
    if (status == MAPI_USER_ABORT)
        return {MailResult::Kind::Cancelled, 0};
    return {MailResult::Kind::ClientError, static_cast<int>(status)};
}

} // namespace net
