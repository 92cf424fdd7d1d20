/*
 * Checks how a release information file is read and verified, how versions are compared, how keys
 * and signatures are parsed from text, and how the update settings follow from an installation,
 * all without a server. The parse cases start from sample(), change some fields, and pass the
 * file's bytes to ReleaseInfo::parse with the public half of a key made for that test. Whether a
 * change comes before or after signing decides the expected refusal: fields changed under an
 * existing signature give the untrusted text, while a malformed file gives the invalid text.
 */
#include <gtest/gtest.h>

#include "base/error.h"
#include "net/net_texts.h"
#include "net/release_info.h"
#include "net/setup_signature.h"
#include "net/update_settings.h"
#include "signed_release.h"

using net::ReleaseInfo;
using nettest::KeyPair;
using nettest::Release;

namespace {

// The setup's address is resolved against this one, and the settings test expects to derive the
// same address from the bare server address, so the path here has to match the one the program
// appends.
const QUrl INFO_ADDRESS(QStringLiteral("https://aggiornamenti.example/Update/SwDownload/RUOLA2016/release.inf"));
// Largest setup size that parse is told to accept; sample() is only 26 bytes long, and CAP + 1 has
// to be refused.
constexpr qint64 CAP = 1000000;

Release sample()
{
    return Release::of(QByteArrayLiteral("programma di installazione"));
}

} // namespace

TEST(ReleaseInfo, ComparesVersionsNumberByNumber)
{
    struct Case { const char* candidate; bool newer; };
    // Parts compare as numbers and a missing part counts as zero: 12.5 equals 12.05 because 05 is
    // 5, 12 is below 12.05, 12.05.0 is equal to it and 12.05.1 is later. A text comparison would
    // wrongly put 12.5 after 12.05.
    const Case cases[] = {{"12.06", true},   {"12.10", true},   {"13", true},     {"12.05.1", true},
                          {"12.05", false},  {"12.5", false},   {"12.04", false}, {"12.04.99", false},
                          {"11.99", false},  {"12", false},     {"012.05", false}, {"12.05.0", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.candidate);
        EXPECT_EQ(ReleaseInfo::isNewer(QString::fromLatin1(c.candidate), QStringLiteral("12.05")), c.newer);
    }
}

TEST(ReleaseInfo, ReadsASignedFileAndPutsTheSetupBesideIt)
{
    const KeyPair key;
    const Release r = sample();
    const ReleaseInfo info = ReleaseInfo::parse(r.signedFile(key), INFO_ADDRESS, CAP, key.publicKey);
    EXPECT_EQ(info.version, QStringLiteral("12.06"));
    EXPECT_EQ(info.setupFile, QStringLiteral("setup-12.06.bin"));
    // Only the last segment of the information address is replaced, so the setup shares its
    // folder.
    EXPECT_EQ(info.setupUrl,
              QUrl(QStringLiteral("https://aggiornamenti.example/Update/SwDownload/RUOLA2016/setup-12.06.bin")));
    EXPECT_EQ(info.setupSize, r.setupSize);
    EXPECT_EQ(info.setupSha256, r.setupSha256);
}

TEST(ReleaseInfo, RefusesInformationTheMakerDidNotSign)
{
    const KeyPair key;
    const KeyPair stranger;
    const Release r = sample();
    // Signs the text of the untouched release and writes that signature beside the changed fields.
    // The signature is genuine but belongs to other contents, so only a check over every signed
    // field can notice the difference.
    auto altered = [&](const std::function<void(Release&)>& change) {
        Release copy = r;
        change(copy);
        return copy.file(key.sign(r.signedText())); // the fields changed after signing
    };
    struct Case { const char* name; QByteArray bytes; };
    const Case cases[] = {
        {"signed by another key", r.signedFile(stranger)},
        {"an older setup announced as newer", altered([](Release& c) { c.version = "12.07"; })},
        {"another setup file", altered([](Release& c) { c.setupFile = "altro.bin"; })},
        {"another size", altered([](Release& c) { ++c.setupSize; })},
        {"another digest", altered([](Release& c) { c.setupSha256[0] = char(c.setupSha256[0] ^ 1); })},
        {"another product", altered([](Release& c) { c.product = "RUOLA2015"; })},
        {"signature of nothing", r.file(key.sign(QByteArray()))},
        {"signature of the setup only", r.file(key.sign(QByteArrayLiteral("programma di installazione")))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            ReleaseInfo::parse(c.bytes, INFO_ADDRESS, CAP, key.publicKey);
            // Records a failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const base::Error& e) {
            // The text is compared too, because a file refused as malformed would throw the same
            // type without proving that the signature was checked.
            EXPECT_EQ(e.userText(), net::texts::untrustedInformation());
        }
    }
}

TEST(ReleaseInfo, RefusesAFileThatIsNotComplete)
{
    const KeyPair key;
    // Changes the fields before signing, so the signature matches and the refusal has to come from
    // the contents.
    auto signedWith = [&](const std::function<void(Release&)>& change) {
        Release r = sample();
        change(r);
        return r.signedFile(key);
    };
    struct Case { const char* name; QByteArray bytes; };
    // The cases that call replace() edit the finished file, so they must be refused for their form
    // before the signature is judged; "SetupSize=MB", for example, leaves MB26 as the size. The
    // literal is split after \x7f because E and F are hexadecimal digits and would otherwise be
    // taken into the escape.
    const Case cases[] = {
        {"empty", QByteArray()},
        {"not a settings file", QByteArrayLiteral("\x7f" "ELF\x01\x02 garbage")},
        {"other section", signedWith([](Release&) {}).replace("[Release]", "[Altro]")},
        {"version with letters", signedWith([](Release& r) { r.version = "12.06b"; })},
        {"version empty", signedWith([](Release& r) { r.version = ""; })},
        {"setup in another folder", signedWith([](Release& r) { r.setupFile = "../setup.bin"; })},
        {"setup on another server", signedWith([](Release& r) { r.setupFile = "https://cdn.example/a.exe"; })},
        {"setup hidden", signedWith([](Release& r) { r.setupFile = ".setup"; })},
        {"size zero", signedWith([](Release& r) { r.setupSize = 0; })},
        {"size negative", signedWith([](Release& r) { r.setupSize = -5; })},
        {"size above the limit", signedWith([](Release& r) { r.setupSize = CAP + 1; })},
        {"size not a number", signedWith([](Release&) {}).replace("SetupSize=", "SetupSize=MB")},
        {"digest short", signedWith([](Release&) {}).replace("SetupSha256=", "SetupSha256=0")},
        {"signature missing", signedWith([](Release&) {}).replace("Signature=", "Firma=")},
        {"product signed for another program", signedWith([](Release& r) { r.product = "RUOLA2015"; })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            ReleaseInfo::parse(c.bytes, INFO_ADDRESS, CAP, key.publicKey);
            ADD_FAILURE() << "accepted";
        } catch (const base::Error& e) {
            EXPECT_EQ(e.userText(), net::texts::invalidInformationFile());
        }
    }
}

TEST(SetupSignature, TakesKeysAndSignaturesOnlyAsWholeHexadecimalTexts)
{
    // A key is 32 bytes, hence 64 digits. Spaces around the text and capital digits are accepted,
    // but a space inside is not, even when the total length is 64.
    EXPECT_EQ(net::parsePublicKey(QString(64, QLatin1Char('0'))), QByteArray(32, '\0'));
    EXPECT_EQ(net::parsePublicKey(QStringLiteral("  ") + QString(64, QLatin1Char('F'))), QByteArray(32, char(0xff)));
    EXPECT_FALSE(net::parsePublicKey(QString()));
    EXPECT_FALSE(net::parsePublicKey(QString(63, QLatin1Char('0'))));
    EXPECT_FALSE(net::parsePublicKey(QString(62, QLatin1Char('0')) + QStringLiteral(" 0")));
    EXPECT_FALSE(net::parsePublicKey(QString(62, QLatin1Char('0')) + QStringLiteral("zz")));
    // A signature is 64 bytes and needs 128 digits, so a text long enough for a key is too short
    // here.
    EXPECT_FALSE(net::parseSignature(QString(64, QLatin1Char('0'))));
}

TEST(UpdateSettings, TheInformationFileLiesUnderTheServerAddress)
{
    store::InstallationSettings installation;
    // The outer spaces and the final slash must not reach the resulting address, which is compared
    // whole.
    installation.updateServerAddress = QStringLiteral(" https://aggiornamenti.example/ ");
    installation.updatePublicKey = QStringLiteral("ab");
    const net::UpdateSettings s = net::UpdateSettings::fromInstallation(installation);
    EXPECT_EQ(s.releaseInfoUrl, INFO_ADDRESS);
    EXPECT_EQ(s.currentVersion, QStringLiteral("12.05"));
    // The key text is carried over unchecked: "ab" is far too short for a key and still arrives as
    // it is.
    EXPECT_EQ(s.publicKeyHex, QStringLiteral("ab"));
    EXPECT_FALSE(s.allowPlainHttp);

    installation.updateAllowHttp = true;
    EXPECT_TRUE(net::UpdateSettings::fromInstallation(installation).allowPlainHttp);
    installation.updateServerAddress.clear();
    // Without a server the address stays empty instead of becoming a bare path, so callers can
    // test for it.
    EXPECT_TRUE(net::UpdateSettings::fromInstallation(installation).releaseInfoUrl.isEmpty());
}
