#include "net/release_info.h"

// SimpleIni sees UTF-8 bytes only; Qt decodes the values.
#define SI_NO_CONVERSION
#include <SimpleIni.h>

#include <QRegularExpression>
#include <QVersionNumber>

#include "base/error.h"
#include "net/net_texts.h"
#include "net/setup_signature.h"

namespace net {

namespace {

constexpr int MAX_VERSION_LENGTH = 32;

[[noreturn]] void invalid()
{
    throw base::Error(texts::invalidInformationFile());
}

QVersionNumber versionOf(const QString& text)
{
    // "12.05.0" is the same release as "12.05".
    return QVersionNumber::fromString(text).normalized();
}

} // namespace

bool ReleaseInfo::isVersionNumber(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9]{1,9}(\\.[0-9]{1,9})*$"));
    return text.size() <= MAX_VERSION_LENGTH && pattern.match(text).hasMatch();
}

bool ReleaseInfo::isNewer(const QString& candidate, const QString& current)
{
    Q_ASSERT(isVersionNumber(candidate) && isVersionNumber(current));
    return QVersionNumber::compare(versionOf(candidate), versionOf(current)) > 0;
}

ReleaseInfo ReleaseInfo::parse(const QByteArray& bytes, const QUrl& address, qint64 maxSetupSize)
{
    CSimpleIniA ini{/*isUtf8=*/true, /*multiKey=*/false, /*multiLine=*/false};
    if (ini.LoadData(bytes.constData(), static_cast<size_t>(bytes.size())) < 0)
        invalid();
    auto read = [&ini](const char* key) {
        const char* value = ini.GetValue("Release", key, nullptr);
        if (!value)
            invalid();
        return QString::fromUtf8(value).trimmed();
    };

    ReleaseInfo info;
    info.version = read("Version");
    if (!isVersionNumber(info.version))
        invalid();

    const QUrl setup(read("SetupUrl"), QUrl::StrictMode);
    if (!setup.isValid() || setup.isEmpty())
        invalid();
    info.setupUrl = address.resolved(setup);
    const QString scheme = info.setupUrl.scheme().toLower();
    if ((scheme != QStringLiteral("http") && scheme != QStringLiteral("https")) || info.setupUrl.host().isEmpty() ||
        info.setupUrl.fileName().isEmpty())
        invalid();

    bool ok = false;
    info.setupSize = read("SetupSize").toLongLong(&ok);
    if (!ok || info.setupSize < 1 || info.setupSize > maxSetupSize)
        invalid();

    const std::optional<QByteArray> signature = parseSignature(read("SetupSignature"));
    if (!signature)
        invalid();
    info.signature = *signature;
    return info;
}

} // namespace net
