#include "store/ini_file.h"

// Texts are decoded and encoded by Qt; SimpleIni only sees UTF-8 bytes. Its template
// code is compiled into the library of the Debian package.
#define SI_NO_CONVERSION
#include <SimpleIni.h>

#include <QDir>
#include <QFile>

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
    if (!file.open(QIODevice::ReadOnly))
        return;
    load(file.readAll());
}

IniFile::IniFile(QString path, const QByteArray& content)
    : m_path(std::move(path))
    , m_impl(std::make_unique<Impl>())
{
    m_impl->ini.SetSpaces(false);
    load(content);
}

void IniFile::load(const QByteArray& content)
{
    // The mark goes before decoding: in a file that is otherwise Windows-1252 it would read
    // as three letters glued to the first section's name.
    QByteArrayView bytes(content);
    if (bytes.startsWith(QByteArrayView("\xEF\xBB\xBF")))
        bytes = bytes.sliced(3);
    const QByteArray utf8 = base::decodeUtf8OrCp1252(bytes).toUtf8();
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
