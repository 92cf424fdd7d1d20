#include "store/ini_file.h"

// Texts are decoded and encoded by Qt; SimpleIni only sees UTF-8 bytes. Its template
// code is compiled into the library of the Debian package.
#define SI_NO_CONVERSION
#include <SimpleIni.h>

#include <cerrno>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include "base/cp1252.h"
#include "base/error.h"
#include "base/safe_file.h"

namespace store {

struct IniFile::Impl
{
    CSimpleIniA ini{/*isUtf8=*/true, /*multiKey=*/false, /*multiLine=*/false};
};

IniFile::IniFile(QString path)
    : m_path(std::move(path))
    , m_impl(std::make_unique<Impl>())
{
    m_impl->ini.SetSpaces(false); // "KEY=value", as the Windows settings calls write
    QFile file(m_path);
    if (!file.exists())
        return;
    // A file that is there but cannot be read is not a missing one: reading it as empty
    // would make the next save replace the entity's data with defaults.
    errno = 0;
    bool read = file.open(QIODevice::ReadOnly);
    const QByteArray content = read ? file.readAll() : QByteArray();
    read = read && file.error() == QFileDevice::NoError;
    if (!read)
        throw base::Error(QStringLiteral("Impossibile leggere il file %1: %2")
                              .arg(QDir::toNativeSeparators(m_path), base::systemErrorText(errno)));
    load(content);
}

IniFile::IniFile(QString path, const QByteArray& content)
    : m_path(std::move(path))
    , m_impl(std::make_unique<Impl>())
{
    m_impl->ini.SetSpaces(false);
    load(content);
}

QString IniFile::unreadableMessage(const QString& path, const QString& detail)
{
    QString text = QStringLiteral("Il file %1 non è leggibile: %2. Il file non è stato modificato.")
                       .arg(QDir::toNativeSeparators(path), detail);
    // The two settings files of the entity are kept in the version history.
    const QString name = QFileInfo(path).fileName();
    if (name.compare(u"Ente.ini", Qt::CaseInsensitive) == 0 || name.compare(u"SI2.ini", Qt::CaseInsensitive) == 0)
        text += QStringLiteral(" Una versione precedente si può ripristinare dallo storico delle versioni "
                               "(\"Versioni precedenti di %1\" nel menu Utilità, oppure contoannuale-cli history %1 "
                               "list e history %1 restore N).")
                    .arg(name);
    return text;
}

namespace {

/// The 1-based line of `text` that position `at` stands on; lines end in LF, CR LF or CR.
int lineAt(QStringView text, qsizetype at)
{
    int line = 1;
    for (qsizetype i = 0; i < at; ++i) {
        if (text[i] == u'\n' || (text[i] == u'\r' && (i + 1 >= text.size() || text[i + 1] != u'\n')))
            ++line;
    }
    return line;
}

} // namespace

void IniFile::load(const QByteArray& content)
{
    QString text;
    QByteArrayView bytes(content);
    if (bytes.startsWith(QByteArrayView("\xFF\xFE")) || bytes.startsWith(QByteArrayView("\xFE\xFF"))) {
        // Saved as "Unicode" by Notepad: UTF-16 with its byte-order mark.
        QStringDecoder decoder(bytes.startsWith(QByteArrayView("\xFF\xFE")) ? QStringDecoder::Utf16LE
                                                                             : QStringDecoder::Utf16BE);
        text = decoder.decode(bytes.sliced(2));
        // A byte left over is half a character: the file was cut.
        if (decoder.hasError() || bytes.size() % 2 != 0)
            throw base::Error(unreadableMessage(m_path, QStringLiteral("il testo UTF-16 non è valido")));
    } else {
        // The mark goes before decoding: in a file that is otherwise Windows-1252 it would
        // read as three letters glued to the first section's name.
        if (bytes.startsWith(QByteArrayView("\xEF\xBB\xBF")))
            bytes = bytes.sliced(3);
        text = base::decodeUtf8OrCp1252(bytes);
    }
    // A zero character ends every line after it for the settings reader: the keys beyond
    // it would read as absent, and a save would write their defaults over them.
    const qsizetype zero = text.indexOf(QChar(u'\0'));
    if (zero >= 0)
        throw base::Error(unreadableMessage(
            m_path, QStringLiteral("la riga %1 contiene un carattere nullo").arg(lineAt(text, zero))));
    const QByteArray utf8 = text.toUtf8();
    m_impl->ini.LoadData(utf8.constData(), static_cast<size_t>(utf8.size()));
}

IniFile::~IniFile() = default;

std::optional<QString> IniFile::value(const QString& section, const QString& key) const
{
    const QByteArray s = section.toUtf8();
    const QByteArray k = key.toUtf8();
    const char* v = m_impl->ini.GetValue(s.constData(), k.constData(), nullptr);
    if (!v)
        return std::nullopt;
    return QString::fromUtf8(v).trimmed();
}

void IniFile::setValue(const QString& section, const QString& key, const QString& value)
{
    const QByteArray s = section.toUtf8();
    const QByteArray k = key.toUtf8();
    // Values live on one line; a line break inside would start a new entry.
    QString oneLine = value;
    oneLine.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QByteArray v = oneLine.toUtf8();
    m_impl->ini.SetValue(s.constData(), k.constData(), v.constData());
}

void IniFile::removeValue(const QString& section, const QString& key)
{
    const QByteArray s = section.toUtf8();
    const QByteArray k = key.toUtf8();
    m_impl->ini.Delete(s.constData(), k.constData());
}

QByteArray IniFile::toBytes() const
{
    std::string text;
    if (m_impl->ini.Save(text) < 0)
        throw base::Error(QStringLiteral("Impossibile salvare il file %1: memoria insufficiente")
                              .arg(QDir::toNativeSeparators(m_path)));
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

void IniFile::save(base::FileAccess access) const
{
    base::writeFileAtomically(m_path, toBytes(), access);
}

} // namespace store
