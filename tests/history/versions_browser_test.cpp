/*
 * Checks that a version is compared with the current settings without the password line, so that a
 * changed password alone does not count as a difference.
 */
#include <gtest/gtest.h>

#include "history/history_store.h"
#include "history/versions_browser.h"
#include "support/temp_program_folder.h"

TEST(VersionsBrowser, ComparesTheSettingsAsTheHistoryKeepsThemWithoutThePassword)
{
    testsupport::TempProgramFolder tmp;
    const QString historyPath = tmp.path(history::HistoryStore::fileName());
    const QString ente = QStringLiteral("Ente.ini");
    {
        history::HistoryStore store(historyPath);
        const QDateTime at(QDate(2017, 3, 1), QTime(12, 0));
        const QByteArray older = "[LOGIN]\nPASSWORD=$argon2id$vecchia\n[ENTEINI]\nENTE=";
        store.record(ente, older + "A\n", QStringLiteral("Salva"), {}, at);
        store.record(ente, older + "B\n", QStringLiteral("Salva"), {}, at.addSecs(1));
    }
    const QByteArray now = "[LOGIN]\nPASSWORD=$argon2id$nuova\n[ENTEINI]\nENTE=B\n";
    const history::VersionsBrowser browser(historyPath, ente, now);
    ASSERT_EQ(browser.rows().size(), 2u);
    // Row 0 is the newest version, with ENTE=B as now and only another password, so 0; row 1 has
    // ENTE=A against B, so 1.
    EXPECT_EQ(browser.rows()[0].changed, 0);
    ASSERT_EQ(browser.rows()[1].changed, 1);
    EXPECT_EQ(browser.changes(1)[0].place, QStringLiteral("[ENTEINI] ENTE"));
}
