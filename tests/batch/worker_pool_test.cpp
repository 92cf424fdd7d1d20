/*
 * Checks that batch::WorkerPool hands each entity to its callback once, keeps results in input
 * order, contains failures and honours a stop request. The tests build numbered entities, run them
 * through callbacks that recover the number from the folder name, and compare results by position.
 * Callbacks run on several threads, so what they share is atomic or locked. A last test covers
 * readEntityNames, which fills a result from Ente.ini.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

#include "base/error.h"
#include "batch/worker_pool.h"
#include "support/temp_program_folder.h"

namespace {

std::vector<batch::EntityResult> entities(int count)
{
    std::vector<batch::EntityResult> all;
    for (int i = 0; i < count; ++i) {
        batch::EntityResult r;
        r.folder = QStringLiteral("ente%1").arg(i);
        all.push_back(r);
    }
    return all;
}

// Reverses entities(): mid(4) drops the "ente" prefix, so "ente12" gives 12.
int indexOf(const QString& folder)
{
    return folder.mid(4).toInt();
}

} // namespace

TEST(WorkerPool, RunsEveryEntityOnceAndKeepsTheirOrder)
{
    struct Case
    {
        int workers;
        int entities;
    };
    // The pairs cover one worker, more entities than workers, more workers than entities, and no
    // entities at all.
    const Case cases[] = {{1, 5}, {2, 9}, {4, 3}, {3, 0}, {8, 17}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.workers << " workers, " << c.entities << " entities");
        // One counter for each entity, atomic because workers increment them from different
        // threads. The vector gets its size up front, as atomics can be neither copied nor moved.
        std::vector<std::atomic<int>> runs(static_cast<std::size_t>(c.entities));
        batch::WorkerPool pool(c.workers, [&runs](const QString& folder, batch::EntityResult& r) {
            ++runs[static_cast<std::size_t>(indexOf(folder))];
            r.outcome = batch::Outcome::Findings;
            r.findings = indexOf(folder);
        });
        std::atomic<bool> stop{false};
        int lastDone = 0;
        const auto results = pool.run(entities(c.entities), stop, [&lastDone](const batch::Progress& p) {
            // Progress may repeat a count but must not go back. lastDone is a plain int, so this
            // relies on progress calls not overlapping.
            EXPECT_GE(p.done, lastDone);
            lastDone = p.done;
        });
        ASSERT_EQ(results.size(), static_cast<std::size_t>(c.entities));
        EXPECT_EQ(lastDone, c.entities);
        for (int i = 0; i < c.entities; ++i) {
            EXPECT_EQ(runs[static_cast<std::size_t>(i)].load(), 1);
            EXPECT_EQ(results[static_cast<std::size_t>(i)].folder, QStringLiteral("ente%1").arg(i));
            EXPECT_EQ(results[static_cast<std::size_t>(i)].findings, i);
        }
    }
}

TEST(WorkerPool, OneEntitysFailureLeavesTheOthersRunning)
{
    batch::WorkerPool pool(2, [](const QString& folder, batch::EntityResult& r) {
        switch (indexOf(folder)) {
        case 1:
            throw base::Error(QStringLiteral("Tabella danneggiata"));
        case 3:
            throw std::runtime_error("out of memory");
        case 4:
            // Returning without setting an outcome must count as a failure, with a reason supplied
            // by the pool.
            return; // no outcome at all
        default:
            r.outcome = batch::Outcome::Clean;
        }
    });
    std::atomic<bool> stop{false};
    int failedSeen = 0;
    const auto results = pool.run(entities(6), stop, [&failedSeen](const batch::Progress& p) { failedSeen = p.failed; });
    const batch::Outcome expected[] = {batch::Outcome::Clean,  batch::Outcome::Failed, batch::Outcome::Clean,
                                       batch::Outcome::Failed, batch::Outcome::Failed, batch::Outcome::Clean};
    for (std::size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(results[i].outcome, expected[i]);
        // A reason is present exactly when the entity did not end Clean.
        EXPECT_EQ(results[i].reason.isEmpty(), expected[i] == batch::Outcome::Clean);
    }
    EXPECT_EQ(results[1].reason, QStringLiteral("Tabella danneggiata"));
    // Entities 1, 3 and 4 fail, which makes three; the exit status is then 2 although the others
    // ended Clean.
    EXPECT_EQ(failedSeen, 3);
    EXPECT_EQ(batch::exitStatus(results), 2);
}

TEST(WorkerPool, AStopFinishesTheEntitiesUnderWayAndStartsNoOther)
{
    for (int workers : {1, 3}) {
        SCOPED_TRACE(workers);
        std::atomic<bool> stop{false};
        std::mutex mutex;
        std::set<int> started;
        // The first entities go one to each worker; the last of them stops the run (as
        // Ctrl+C does) while the others are still under way.
        batch::WorkerPool pool(workers, [&](const QString& folder, batch::EntityResult& r) {
            {
                std::lock_guard lock(mutex);
                started.insert(indexOf(folder));
            }
            // With 3 workers, entities 0 and 1 wait while entity 2 sets stop; with 1 worker,
            // entity 0 stops the run itself.
            if (indexOf(folder) == workers - 1) {
                stop = true;
            } else {
                // The wait ends after about 10 seconds (1000 times 10 ms), so a pool that ran
                // entities one by one would fail the test instead of hanging it.
                for (int i = 0; i < 1000 && !stop; ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            r.outcome = batch::Outcome::Clean;
        });
        const auto results = pool.run(entities(20), stop);
        std::set<int> expected;
        for (int i = 0; i < workers; ++i)
            expected.insert(i);
        EXPECT_EQ(started, expected);
        for (const batch::EntityResult& r : results) {
            const bool ran = expected.count(indexOf(r.folder)) > 0;
            EXPECT_EQ(r.outcome, ran ? batch::Outcome::Clean : batch::Outcome::NotRun) << r.folder.toStdString();
        }
        // Entities left NotRun are enough for status 2, even though none failed.
        EXPECT_EQ(batch::exitStatus(results), 2);
    }
}

TEST(WorkerPool, ReadsTheEntitysNameAndCodeWithoutWriting)
{
    testsupport::TempProgramFolder tmp;
    // The CR LF line ends and the accented letter would show up in the final byte comparison if
    // reading rewrote the file.
    const QByteArray ini = "[ENTEINI]\r\nENTE=COMUNE DI CITTÀ\r\nBELFIORE=C123\r\n";
    tmp.writeFile(QStringLiteral("Ente.ini"), ini);
    batch::EntityResult r;
    r.folder = tmp.folder().dir();
    batch::readEntityNames(r);
    EXPECT_EQ(r.entityName, QStringLiteral("COMUNE DI CITTÀ"));
    EXPECT_EQ(r.entityCode, QStringLiteral("C123"));
    EXPECT_EQ(tmp.readFile(QStringLiteral("Ente.ini")), ini);
}
