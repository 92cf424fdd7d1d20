#include <gtest/gtest.h>

#include "base/error.h"
#include "net/net_texts.h"
#include "net/release_info.h"
#include "net/setup_signature.h"
#include "net/update_settings.h"

using net::ReleaseInfo;

namespace {

const QUrl INFO_ADDRESS(QStringLiteral("https://aggiornamenti.example/Update/SwDownload/RUOLA2016/release.inf"));
const QByteArray SIGNATURE_HEX = QByteArray(128, 'a');
constexpr qint64 CAP = 1000000;

QByteArray releaseFile(const QByteArray& version, const QByteArray& url, const QByteArray& size,
                       const QByteArray& signature = SIGNATURE_HEX)
{
    return "; informazioni sull'ultima versione\r\n[Release]\r\nVersion=" + version + "\r\nSetupUrl=" + url +
           "\r\nSetupSize=" + size + "\r\nSetupSignature=" + signature + "\r\n";
}

} // namespace

TEST(ReleaseInfo, ComparesVersionsNumberByNumber)
{
    struct Case { const char* candidate; bool newer; };
    const Case cases[] = {{"12.06", true},   {"12.10", true},   {"13", true},     {"12.05.1", true},
                          {"12.05", false},  {"12.5", false},   {"12.04", false}, {"12.04.99", false},
                          {"11.99", false},  {"12", false},     {"012.05", false}, {"12.05.0", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.candidate);
        EXPECT_EQ(ReleaseInfo::isNewer(QString::fromLatin1(c.candidate), QStringLiteral("12.05")), c.newer);
    }
}

TEST(ReleaseInfo, ReadsTheFileAndResolvesARelativeSetupAddress)
{
    const ReleaseInfo info = ReleaseInfo::parse(releaseFile("12.06", "setup-12.06.exe", "123456"), INFO_ADDRESS, CAP);
    EXPECT_EQ(info.version, QStringLiteral("12.06"));
    EXPECT_EQ(info.setupUrl,
              QUrl(QStringLiteral("https://aggiornamenti.example/Update/SwDownload/RUOLA2016/setup-12.06.exe")));
    EXPECT_EQ(info.setupSize, 123456);
    EXPECT_EQ(info.signature, QByteArray(64, char(0xaa)));

    const ReleaseInfo elsewhere =
        ReleaseInfo::parse(releaseFile(" 12.07 ", "https://cdn.example/f/setup.exe", "1"), INFO_ADDRESS, CAP);
    EXPECT_EQ(elsewhere.version, QStringLiteral("12.07"));
    EXPECT_EQ(elsewhere.setupUrl, QUrl(QStringLiteral("https://cdn.example/f/setup.exe")));
}

TEST(ReleaseInfo, RefusesAFileThatIsNotComplete)
{
    struct Case { const char* name; QByteArray bytes; };
    const Case cases[] = {
        {"empty", QByteArray()},
        {"not a settings file", QByteArrayLiteral("\x7f" "ELF\x01\x02 garbage")},
        {"other section", QByteArrayLiteral("[Altro]\nVersion=12.06\nSetupUrl=a.exe\nSetupSize=1\nSetupSignature=") +
                              SIGNATURE_HEX},
        {"version with letters", releaseFile("12.06b", "a.exe", "10")},
        {"version empty", releaseFile("", "a.exe", "10")},
        {"no setup file name", releaseFile("12.06", "https://cdn.example/", "10")},
        {"file scheme", releaseFile("12.06", "file:///etc/passwd", "10")},
        {"ftp scheme", releaseFile("12.06", "ftp://cdn.example/a.exe", "10")},
        {"size zero", releaseFile("12.06", "a.exe", "0")},
        {"size negative", releaseFile("12.06", "a.exe", "-5")},
        {"size not a number", releaseFile("12.06", "a.exe", "10 MB")},
        {"size above the limit", releaseFile("12.06", "a.exe", "1000001")},
        {"signature short", releaseFile("12.06", "a.exe", "10", QByteArray(126, 'a'))},
        {"signature not hexadecimal", releaseFile("12.06", "a.exe", "10", QByteArray(127, 'a') + 'g')},
        {"signature missing", releaseFile("12.06", "a.exe", "10").replace("SetupSignature", "Firma")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            ReleaseInfo::parse(c.bytes, INFO_ADDRESS, CAP);
            ADD_FAILURE() << "accepted";
        } catch (const base::Error& e) {
            EXPECT_EQ(e.userText(), net::texts::invalidInformationFile());
        }
    }
}

TEST(SetupSignature, TakesKeysAndSignaturesOnlyAsWholeHexadecimalTexts)
{
    EXPECT_EQ(net::parsePublicKey(QString(64, QLatin1Char('0'))), QByteArray(32, '\0'));
    EXPECT_EQ(net::parsePublicKey(QStringLiteral("  ") + QString(64, QLatin1Char('F'))), QByteArray(32, char(0xff)));
    EXPECT_FALSE(net::parsePublicKey(QString()));
    EXPECT_FALSE(net::parsePublicKey(QString(63, QLatin1Char('0'))));
    EXPECT_FALSE(net::parsePublicKey(QString(62, QLatin1Char('0')) + QStringLiteral(" 0")));
    EXPECT_FALSE(net::parsePublicKey(QString(62, QLatin1Char('0')) + QStringLiteral("zz")));
    EXPECT_FALSE(net::parseSignature(QString(64, QLatin1Char('0'))));
}

TEST(UpdateSettings, TheInformationFileLiesUnderTheServerAddress)
{
    store::InstallationSettings installation;
    installation.updateServerAddress = QStringLiteral(" https://aggiornamenti.example/ ");
    installation.updatePublicKey = QStringLiteral("ab");
    const net::UpdateSettings s = net::UpdateSettings::fromInstallation(installation);
    EXPECT_EQ(s.releaseInfoUrl, INFO_ADDRESS);
    EXPECT_EQ(s.currentVersion, QStringLiteral("12.05"));
    EXPECT_EQ(s.publicKeyHex, QStringLiteral("ab"));

    installation.updateServerAddress.clear();
    EXPECT_TRUE(net::UpdateSettings::fromInstallation(installation).releaseInfoUrl.isEmpty());
}
