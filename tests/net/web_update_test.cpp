/*
 * Runs the whole web update against a local HTTP stub and checks its outcome, the requests made,
 * the messages shown and the files left behind. Each test arranges the server's pages and the
 * queued answers, then runUpdate drives WebUpdate in an event loop until it reports that it has
 * finished. The launcher handed to the update records the setup instead of starting it. The
 * fixture's records accumulate within a test, so table-driven tests clear what they compare per
 * case. Folder contents are captured both at each message and after the run, to tell when a
 * download was deleted.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include "http_stub.h"
#include "signed_release.h"
#include "net/net_texts.h"
#include "net/update_settings.h"
#include "net/web_update.h"
#include "support/scripted_prompter.h"

using base::Prompter;
using net::WebUpdate;
using nettest::HttpStub;
using nettest::KeyPair;
using nettest::Release;

namespace {

const QString INFO_PATH = QStringLiteral("/Update/SwDownload/RUOLA2016/release.inf");
// Must match the default file name in Release, placed in the folder of INFO_PATH.
const QString SETUP_PATH = QStringLiteral("/Update/SwDownload/RUOLA2016/setup-12.06.bin");

/// A setup program of some size, so that the download comes in several pieces.
QByteArray setupBytes()
{
    // The rest is filled with its own running length ("27 30 33 ..."), so the content varies along
    // the file and passes 300000 bytes by a few at most.
    QByteArray bytes = "#!/bin/sh\necho setup 12.06\n";
    while (bytes.size() < 300000)
        bytes += QByteArray::number(bytes.size()) + ' ';
    return bytes;
}

/// The release information of `setup` as `version`, signed by `key`.
QByteArray releaseFile(const nettest::KeyPair& key, const QByteArray& setup, const QByteArray& version = "12.06")
{
    return nettest::Release::of(setup, version).signedFile(key);
}

/// A server that wants a user name and password for `path`.
void serveUnauthorized(HttpStub& server, const QString& path)
{
    server.serve(path, {401, QByteArrayLiteral("riservato"), {}, false, false});
    // The challenge header goes with the 401 status so that the client sees a request for
    // credentials and not just a failed page.
    server.addHeaders(path, "WWW-Authenticate: Basic realm=\"aggiornamenti\"\r\n");
}

/// Notes what the download folder holds whenever a message is shown.
class WatchingPrompter : public testsupport::ScriptedPrompter
{
public:
    // Set once by the fixture. It survives reset(), which assigns only the base part of the
    // object.
    std::function<void()> onMessage;
    /// Forgets the answers and the log; keeps watching.
    void reset() { static_cast<ScriptedPrompter&>(*this) = ScriptedPrompter(); }
    void message(const QString& text, Icon icon, const QString& caption) override
    {
        // The message is logged before the callback runs, and the callback runs before the update
        // regains control, so it sees the folder exactly as it was when the user was told.
        ScriptedPrompter::message(text, icon, caption);
        if (onMessage)
            onMessage();
    }
};

// Holds the server, key, download folder and prompter of one test, together with everything the
// update reports. GoogleTest builds a new one for each test, but not for each case of a table
// inside a test.
class WebUpdateFlow : public ::testing::Test
{
public: // the cases of a table arrange the fixture from outside
    WebUpdateFlow()
    {
        // Overwritten at each message, so after a run it describes the folder at the last one.
        prompter.onMessage = [this] { leftAtLastMessage = leftInDownloads(); };
    }

    HttpStub server;
    KeyPair key;
    QTemporaryDir downloads;
    WatchingPrompter prompter;
    QStringList leftAtLastMessage;
    QByteArray setup = setupBytes();

    // What the launcher was given. The contents are copied at that moment, so they can be compared
    // whatever happens to the file later.
    struct Run
    {
        QString path;
        QByteArray bytes;
        bool executable = false;
    };
    std::vector<Run> runs;
    std::vector<int> progress;
    int abortedSignals = 0;
    int noUpdateSignals = 0;

    /// The release of a newer version, correctly signed.
    void serveNewerRelease()
    {
        server.serve(INFO_PATH, {200, releaseFile(key, setup), {}, false, false});
        server.serve(SETUP_PATH, {200, setup, {}, false, false});
    }

    net::UpdateSettings settings() const
    {
        store::InstallationSettings installation;
        // The settings go through fromInstallation, so these tests also cover how the addresses
        // are built from the server's.
        installation.updateServerAddress = server.url(QStringLiteral("/")).toString();
        installation.updatePublicKey = QString::fromLatin1(key.publicKey.toHex());
        // The stub serves plain http on 127.0.0.1; the test of that rule turns it off again.
        installation.updateAllowHttp = true;
        net::UpdateSettings s = net::UpdateSettings::fromInstallation(installation);
        // Downloads go to the temporary folder, which is removed together with the fixture.
        s.downloadFolder = downloads.path();
        return s;
    }

    /// Runs the update until it ends; the runner records what it was given to start.
    std::optional<WebUpdate::Outcome> runUpdate(const net::UpdateSettings& s)
    {
        // The update is local and is destroyed before the caller inspects the folder, so a folder
        // found empty afterwards may owe that to the destructor. The snapshot taken at the last
        // message is what proves an earlier deletion.
        WebUpdate update(prompter, s, [this](const QString& path) { return recordRun(path); });
        return runUpdate(update);
    }

    // Returns an empty outcome if the update never finished; that equals no Outcome value, so the
    // caller's comparison fails.
    std::optional<WebUpdate::Outcome> runUpdate(WebUpdate& update)
    {
        std::optional<WebUpdate::Outcome> outcome;
        QEventLoop loop;
        // The loop is the context object, so these connections end with it even when the caller's
        // update lives on.
        QObject::connect(&update, &WebUpdate::finished, &loop, [&](WebUpdate::Outcome o) {
            outcome = o;
            loop.quit();
        });
        QObject::connect(&update, &WebUpdate::progressChanged, &loop, [this](int p) { progress.push_back(p); });
        QObject::connect(&update, &WebUpdate::aborted, &loop, [this] { ++abortedSignals; });
        QObject::connect(&update, &WebUpdate::noUpdateAvailable, &loop, [this] { ++noUpdateSignals; });
        // The connections have to exist before this call, because the update can finish inside it.
        update.start();
        // quit() has no effect on a loop that is not yet running, so after an immediate end exec()
        // would wait for the full safeguard time.
        if (!outcome) {
            // Only a safeguard against a hanging test; every case ends long before.
            QTimer::singleShot(60000, &loop, &QEventLoop::quit);
            loop.exec();
        }
        return outcome;
    }

    bool recordRun(const QString& path)
    {
        QFile file(path);
        // Permissions are read from the file on disk: the setup must already be executable when
        // the launcher is called.
        Run run{path, {}, (file.permissions() & QFile::ExeOwner) != 0};
        if (file.open(QIODevice::ReadOnly))
            run.bytes = file.readAll();
        runs.push_back(run);
        // Reports a successful start, which leads to the SetupStarted outcome.
        return true;
    }

    QStringList leftInDownloads() const
    {
        // Hidden entries are included so that a partial download under a dotted name would be
        // noticed as well.
        return QDir(downloads.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }
};

TEST_F(WebUpdateFlow, ANewerSignedSetupIsDownloadedCheckedAndStarted)
{
    serveNewerRelease();
    // Answers are queued beforehand, since the question comes up while the loop is running.
    prompter.queueAnswer(Prompter::Answer::Yes);

    EXPECT_EQ(runUpdate(settings()), WebUpdate::Outcome::SetupStarted);

    // Exactly two requests, the information first: the setup's address is known only from it.
    EXPECT_EQ(server.requests(), (QStringList{INFO_PATH, SETUP_PATH}));
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].bytes, setup);
    EXPECT_TRUE(runs[0].executable);
    // The start and the end of the path are checked separately, which leaves room for a subfolder
    // in between.
    EXPECT_TRUE(runs[0].path.startsWith(downloads.path() + QLatin1Char('/')));
    EXPECT_TRUE(runs[0].path.endsWith(QStringLiteral("/setup-12.06.bin")));
    EXPECT_TRUE(QFile::exists(runs[0].path)); // the setup runs from there

    EXPECT_EQ(prompter.texts(), (QStringList{net::texts::modemNotice(),
                                             net::texts::askUpgrade(QStringLiteral("12.06"), QStringLiteral("12.05"),
                                                                    setup.size()),
                                             net::texts::setupStarted()}));
    ASSERT_FALSE(progress.empty());
    // Repeated percentages are allowed, but the value may not go back.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.back(), 100);
    EXPECT_EQ(abortedSignals, 0);
}

TEST_F(WebUpdateFlow, ASetupThatIsNotTheSignedOneNeverRunsAndIsDeleted)
{
    QByteArray altered = setup;
    // Position 1000 lies in the part made of digits and spaces, so an X is certain to change the
    // byte.
    altered[1000] = 'X';
    const QByteArray older = "#!/bin/sh\necho setup 12.04\n";
    struct Case { const char* name; QByteArray announced; QByteArray served; };
    // Both served files have exactly the announced size; the second is padded with spaces to reach
    // it. A size check would pass them, so only the digest can tell them apart from the signed
    // setup.
    const Case cases[] = {
        {"one byte changed after signing", setup, altered},
        {"an older setup of the same size in its place", setup, older.leftJustified(setup.size(), ' ')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous case's messages and answers, so that the last message shown belongs
        // to this run.
        prompter.reset();
        runs.clear();
        prompter.queueAnswer(Prompter::Answer::Yes);
        server.serve(INFO_PATH, {200, releaseFile(key, c.announced), {}, false, false});
        server.serve(SETUP_PATH, {200, c.served, {}, false, false});

        EXPECT_EQ(runUpdate(settings()), WebUpdate::Outcome::Aborted);

        EXPECT_TRUE(runs.empty());
        EXPECT_EQ(leftInDownloads(), QStringList());
        EXPECT_EQ(leftAtLastMessage, QStringList()); // deleted before the user is told
        // Stops here when nothing was shown, because back() on an empty list is undefined.
        ASSERT_FALSE(prompter.shown().empty());
        EXPECT_EQ(prompter.shown().back().text, net::texts::badSignature());
    }
    // The counter is not cleared between the two cases, so this means one signal for each.
    EXPECT_EQ(abortedSignals, 2);
}

TEST_F(WebUpdateFlow, InformationNotSignedByTheMakerDownloadsNothing)
{
    const KeyPair stranger;
    // A setup the maker really signed once, for version 12.04, offered as a newer one.
    const QByteArray older = "#!/bin/sh\necho setup 12.04\n";
    Release downgrade = Release::of(older, "12.04");
    // Signed while the version is still 12.04. The next statement changes the field, leaving a
    // genuine signature over a different text.
    const QByteArray oldSignature = key.sign(downgrade.signedText());
    downgrade.version = "12.06";
    struct Case { const char* name; QByteArray info; };
    const Case cases[] = {
        {"an older signed setup announced as newer", downgrade.file(oldSignature)},
        {"signed by another key", Release::of(setup).signedFile(stranger)},
        {"signature of the setup, not of the information", Release::of(setup).file(key.sign(setup))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the recorded requests too, so the exact list below covers this case alone.
        server.reset();
        prompter.reset();
        server.serve(INFO_PATH, {200, c.info, {}, false, false});
        // The setup is available on purpose: if it is not requested, that is the update's decision
        // and not a missing page.
        server.serve(SETUP_PATH, {200, older, {}, false, false});

        EXPECT_EQ(runUpdate(settings()), WebUpdate::Outcome::Aborted);

        EXPECT_EQ(server.requests(), QStringList{INFO_PATH}); // nothing downloaded, nothing asked
        EXPECT_EQ(prompter.texts(), (QStringList{net::texts::modemNotice(), net::texts::untrustedInformation()}));
        EXPECT_TRUE(runs.empty());
        EXPECT_EQ(leftInDownloads(), QStringList());
    }
}

TEST_F(WebUpdateFlow, PlainHttpIsRefusedUnlessTheInstallationAllowsIt)
{
    serveNewerRelease();
    net::UpdateSettings s = settings();
    // Overrides what settings() turns on for the stub. The information and the setup are both
    // served correctly, so the address scheme is the only reason left to refuse.
    s.allowPlainHttp = false;

    EXPECT_EQ(runUpdate(s), WebUpdate::Outcome::Aborted);

    // The refusal comes before any connection, though after the modem notice.
    EXPECT_EQ(server.requests(), QStringList());
    EXPECT_EQ(prompter.texts(),
              (QStringList{net::texts::modemNotice(), net::texts::insecureAddress(QStringLiteral("127.0.0.1"))}));
    EXPECT_EQ(abortedSignals, 1);
}

TEST_F(WebUpdateFlow, NoLaterVersionMeansNoUpdateAndNoDownload)
{
    // The installed version is 12.05, which 12.5 equals part by part; the others are lower, with
    // 12.04.9 decided by its second part.
    for (const char* version : {"12.05", "12.5", "12.04", "11.99", "12.04.9"}) {
        SCOPED_TRACE(version);
        prompter.reset();
        // Correctly signed for each version, so the result depends on the comparison and not on
        // the signature.
        server.serve(INFO_PATH, {200, releaseFile(key, setup, version), {}, false, false});
        server.serve(SETUP_PATH, {200, setup, {}, false, false});

        EXPECT_EQ(runUpdate(settings()), WebUpdate::Outcome::NoUpdate);

        EXPECT_EQ(prompter.texts(), (QStringList{net::texts::modemNotice(),
                                                 net::texts::noUpdateAvailable(QStringLiteral("12.05"))}));
    }
    EXPECT_EQ(noUpdateSignals, 5);
    EXPECT_EQ(abortedSignals, 0);
    // The server is not reset in the loop, so this covers the requests of all five runs.
    EXPECT_FALSE(server.requests().contains(SETUP_PATH));
    EXPECT_TRUE(runs.empty());
    EXPECT_EQ(leftInDownloads(), QStringList());
}

TEST_F(WebUpdateFlow, DecliningTheOfferDownloadsNothing)
{
    serveNewerRelease();
    prompter.queueAnswer(Prompter::Answer::No);

    EXPECT_EQ(runUpdate(settings()), WebUpdate::Outcome::Aborted);

    EXPECT_EQ(server.requests(), QStringList{INFO_PATH});
    EXPECT_EQ(abortedSignals, 1);
    // Declining is the user's own choice, so it ends as Aborted without a further message.
    EXPECT_EQ(prompter.shown().size(), 2u); // the notice and the question, nothing after
    EXPECT_EQ(leftInDownloads(), QStringList());
}

TEST_F(WebUpdateFlow, EveryServerProblemEndsTheUpdateWithItsMessage)
{
    struct Case
    {
        const char* name;
        // Called after the server is reset and the default settings are built; it serves the pages
        // the case needs and may edit the settings. Serving nothing is a case too.
        std::function<void(WebUpdateFlow&, net::UpdateSettings&)> arrange;
        bool offered; // the newer version was offered before the problem
        QString message;
    };
    // Built once and copied into the lambdas that capture by value.
    const QByteArray info = releaseFile(key, setup);
    const qint64 size = setup.size();
    // Two correctly signed announcements that understate the real setup: one by 10 bytes, the
    // other giving 1000 for more than 300000. They are valid as information, so the mismatch can
    // show only during the download.
    Release shorter = Release::of(setup);
    shorter.setupSize = size - 10;
    Release tiny = Release::of(setup);
    tiny.setupSize = 1000;
    const Case cases[] = {
        {"server unreachable",
         [](WebUpdateFlow&, net::UpdateSettings& s) { s.releaseInfoUrl.setPort(nettest::closedPort()); }, false,
         net::texts::hostUnreachable(QStringLiteral("127.0.0.1"))},
        {"server silent",
         [](WebUpdateFlow& t, net::UpdateSettings& s) {
             // The server accepts the request but does not answer. The short timeout ends the wait
             // quickly, and the message is the same as for a closed port.
             t.server.serve(INFO_PATH, {200, {}, {}, /*silent=*/true, false});
             s.timeout = std::chrono::milliseconds(300);
         },
         false, net::texts::hostUnreachable(QStringLiteral("127.0.0.1"))},
        {"no information file", [](WebUpdateFlow&, net::UpdateSettings&) {}, false, net::texts::noInformationFile()},
        {"information file not valid",
         [](WebUpdateFlow& t, net::UpdateSettings&) {
             t.server.serve(INFO_PATH, {200, QByteArrayLiteral("<html>Pagina non trovata</html>"), {}, false, false});
         },
         false, net::texts::invalidInformationFile()},
        {"information file too large",
         [](WebUpdateFlow& t, net::UpdateSettings&) {
             // An oversized file gets the same message as a malformed one.
             t.server.serve(INFO_PATH, {200, QByteArray(100000, ';'), {}, false, false});
         },
         false, net::texts::invalidInformationFile()},
        {"setup missing on the server",
         [=](WebUpdateFlow& t, net::UpdateSettings&) {
             // Only the information is served, so the offer is accepted before the setup turns out
             // to be missing.
             t.server.serve(INFO_PATH, {200, info, {}, false, false});
         },
         true, net::texts::fileLost(QStringLiteral("setup-12.06.bin"))},
        {"connection closed in the middle of the setup",
         [=](WebUpdateFlow& t, net::UpdateSettings&) {
             t.server.serve(INFO_PATH, {200, info, {}, false, false});
             // The reply announces the full length but closes after 100000 bytes, which counts as
             // a lost connection and not as an incomplete download.
             t.server.serve(SETUP_PATH, {200, t.setup.left(100000), size, false, false});
         },
         true, net::texts::connectionLost()},
        {"setup download stalls",
         [=](WebUpdateFlow& t, net::UpdateSettings& s) {
             t.server.serve(INFO_PATH, {200, info, {}, false, false});
             // The connection stays open after the partial body, so only the timeout can end the
             // run; the shortened value keeps the test fast.
             t.server.serve(SETUP_PATH, {200, t.setup.left(100000), size, false, /*stallAfterBody=*/true});
             s.timeout = std::chrono::milliseconds(300);
         },
         true, net::texts::connectionLost()},
        {"setup shorter than announced",
         [=](WebUpdateFlow& t, net::UpdateSettings&) {
             t.server.serve(INFO_PATH, {200, info, {}, false, false});
             // Here the transfer itself ends normally, one byte short of the signed size, hence
             // the other message.
             t.server.serve(SETUP_PATH, {200, t.setup.left(size - 1), {}, false, false});
         },
         true, net::texts::downloadIncomplete()},
        {"setup longer than announced",
         [=](WebUpdateFlow& t, net::UpdateSettings&) {
             // Announces size - 10 while the whole setup is served, so 10 bytes too many arrive.
             t.server.serve(INFO_PATH, {200, shorter.signedFile(t.key), {}, false, false});
             t.server.serve(SETUP_PATH, {200, t.setup, {}, false, false});
         },
         true, net::texts::downloadIncomplete()},
        {"setup longer than announced, without a length",
         [=](WebUpdateFlow& t, net::UpdateSettings&) {
             t.server.serve(INFO_PATH, {200, tiny.signedFile(t.key), {}, false, false});
             // Without an announced length the excess over the 1000 signed bytes can be noticed
             // only by counting what arrives.
             t.server.serve(SETUP_PATH, {200, t.setup, -1, false, false});
         },
         true, net::texts::downloadIncomplete()},
        {"setup above the size limit",
         [=](WebUpdateFlow& t, net::UpdateSettings& s) {
             t.server.serve(INFO_PATH, {200, info, {}, false, false});
             // One byte under the signed size. The information is refused as it is read, so the
             // user gets no offer.
             s.maxSetupSize = size - 1;
         },
         false, net::texts::invalidInformationFile()},
        {"server asks for a password",
         [](WebUpdateFlow& t, net::UpdateSettings&) { serveUnauthorized(t.server, INFO_PATH); }, false,
         net::texts::authenticationRequired(QStringLiteral("127.0.0.1"))},
        {"server asks for a password for the setup",
         [=](WebUpdateFlow& t, net::UpdateSettings&) {
             // The information is open and only the setup is protected, so the password problem
             // appears after the user has accepted.
             t.server.serve(INFO_PATH, {200, info, {}, false, false});
             serveUnauthorized(t.server, SETUP_PATH);
         },
         true, net::texts::authenticationRequired(QStringLiteral("127.0.0.1"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.reset();
        prompter.reset();
        progress.clear();
        abortedSignals = 0;
        net::UpdateSettings s = settings();
        // Runs last in the preparation, because a reset or fresh settings after it would undo the
        // arrangement.
        c.arrange(*this, s);
        if (c.offered)
            prompter.queueAnswer(Prompter::Answer::Yes);

        EXPECT_EQ(runUpdate(s), WebUpdate::Outcome::Aborted);

        EXPECT_EQ(abortedSignals, 1);
        EXPECT_TRUE(runs.empty());
        EXPECT_EQ(leftInDownloads(), QStringList());
        // The folder was already empty when the problem was announced, not just after the update
        // was destroyed.
        EXPECT_EQ(leftAtLastMessage, QStringList());
        // A queued Yes left over would mean the offer was not made.
        EXPECT_TRUE(prompter.allAnswersUsed());
        // The notice and the problem make two messages; an offer in between makes three.
        ASSERT_EQ(prompter.shown().size(), c.offered ? 3u : 2u);
        EXPECT_EQ(prompter.shown().back().text, c.message);
        EXPECT_EQ(prompter.shown().back().caption, net::texts::updateCaption());
    }
}

TEST_F(WebUpdateFlow, WithoutServerAddressOrKeyNothingIsRequested)
{
    serveNewerRelease();
    // The three runs lack the address, lack the key, and have a key of 63 digits instead of 64.
    for (int which = 0; which < 3; ++which) {
        SCOPED_TRACE(which);
        prompter.reset();
        net::UpdateSettings s = settings();
        if (which == 0)
            s.releaseInfoUrl = QUrl();
        else if (which == 1)
            s.publicKeyHex.clear();
        else
            s.publicKeyHex.chop(1);

        EXPECT_EQ(runUpdate(s), WebUpdate::Outcome::Aborted);

        EXPECT_EQ(prompter.texts(), (QStringList{net::texts::modemNotice(), net::texts::updateNotConfigured()}));
    }
    // The server is not reset, so this holds for the three runs together, although a valid release
    // was waiting.
    EXPECT_EQ(server.requests(), QStringList());
}

TEST_F(WebUpdateFlow, ASetupThatCannotStartIsDeleted)
{
    serveNewerRelease();
    prompter.queueAnswer(Prompter::Answer::Yes);
    // A launcher that reports failure, after a download that passed its checks.
    WebUpdate update(prompter, settings(), [](const QString&) { return false; });

    EXPECT_EQ(runUpdate(update), WebUpdate::Outcome::Aborted);

    EXPECT_EQ(prompter.shown().back().text, net::texts::setupNotStarted());
    // The update still exists here, so the file was deleted by the failed start and not by the
    // destructor.
    EXPECT_EQ(leftInDownloads(), QStringList());
}

TEST_F(WebUpdateFlow, ClosingDuringTheDownloadDeletesWhatWasDownloaded)
{
    server.serve(INFO_PATH, {200, releaseFile(key, setup), {}, false, false});
    // Sends about a third of the announced setup and then holds the connection open, which keeps
    // the download unfinished while the test acts.
    server.serve(SETUP_PATH, {200, setup.left(100000), setup.size(), false, /*stallAfterBody=*/true});
    prompter.queueAnswer(Prompter::Answer::Yes);
    // Held by pointer so that the test can destroy it in the middle of the download.
    auto update = std::make_unique<WebUpdate>(prompter, settings(), [this](const QString& p) { return recordRun(p); });

    QEventLoop loop;
    QObject::connect(update.get(), &WebUpdate::progressChanged, &loop, [&](int percent) {
        // Waits for a percentage above zero, so that part of the setup has arrived before the
        // update is closed.
        if (percent > 0)
            loop.quit();
    });
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    update->start();
    loop.exec();
    // Confirms that the loop was left during the download; otherwise the deletion below would
    // prove nothing.
    ASSERT_TRUE(update->isRunning());
    // There has to be a partial file, or the empty folder at the end would show nothing.
    ASSERT_EQ(leftInDownloads().size(), 1);

    // Destroying the update stands for closing it, and this alone has to remove the partial file.
    update.reset();

    EXPECT_EQ(leftInDownloads(), QStringList());
    EXPECT_TRUE(runs.empty());
}

} // namespace
