/*
 * Runs the template generator as a separate process and judges it by its exit code, its error
 * output and the files it writes. One test builds the templates from the real sources and compares
 * them byte by byte with the shipped ones; the other gives it a spoiled copy and expects a
 * refusal. Output and copied sources go to temporary directories, so the real data stays
 * unchanged.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "template_fixture.h"

using namespace templatetest;

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(TemplateGenerator, TheSameSourcesGiveTheSameBytesAsTheShippedTemplates)
{
    QTemporaryDir out;
    QProcess generator;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // In a sanitizer build a leak report would change the exit code tested below, so leak checking
    // is switched off for the child process.
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    generator.setProcessEnvironment(env);
    generator.start(QStringLiteral(CA_TEMPLATE_GENERATOR),
                    {QStringLiteral(CA_TEMPLATE_DATA_DIR), out.path()});
    ASSERT_TRUE(generator.waitForFinished(120000));
    ASSERT_EQ(generator.exitCode(), 0) << generator.readAllStandardError().toStdString();

    const QStringList written =
        QDir(out.path()).entryList({QStringLiteral("*.vts")}, QDir::Files, QDir::Name);
    // A surplus file fails here, as the loop below looks just for the expected stems.
    EXPECT_EQ(written.size(), static_cast<qsizetype>(allStems().size()));
    for (const QString &stem : allStems()) {
        const QByteArray fresh = readAll(QDir(out.path()).filePath(stem + QStringLiteral(".vts")));
        // readAll returns an empty array for a file it cannot open, so two unreadable files would
        // compare as equal without this check.
        EXPECT_FALSE(fresh.isEmpty()) << stem.toStdString();
        EXPECT_TRUE(fresh == readAll(shippedPath(stem))) << stem.toStdString();
    }
}

TEST(TemplateGenerator, AWrongSourceStopsTheGeneratorNamingTheFileAndLine)
{
    QTemporaryDir sources;
    QTemporaryDir out;
    const QDir data(QStringLiteral(CA_TEMPLATE_DATA_DIR));
    for (const QString &name : data.entryList({QStringLiteral("*.csv")}, QDir::Files)) {
        ASSERT_TRUE(QFile::copy(data.filePath(name), QDir(sources.path()).filePath(name)));
    }
    // A Table 14 item moved off its row would break the checks: the generator refuses it.
    const QString tab14 = QDir(sources.path()).filePath(QStringLiteral("tab14_voci.csv"));
    // The content is read before the file is opened for writing, because Truncate empties it.
    QByteArray bytes = readAll(tab14);
    // If this text is not found, replace changes nothing, the generator accepts the sources and
    // the exit code check fails.
    bytes.replace("15;L105;", "16;L105;");
    QFile f(tab14);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    // Closing writes out the buffered data before the generator reads the file.
    f.close();

    QProcess generator;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    generator.setProcessEnvironment(env);
    generator.start(QStringLiteral(CA_TEMPLATE_GENERATOR), {sources.path(), out.path()});
    ASSERT_TRUE(generator.waitForFinished(120000));
    EXPECT_EQ(generator.exitCode(), 1);
    const QString error = QString::fromLocal8Bit(generator.readAllStandardError());
    // The match covers the file name and the word riga but not the number, so the item may move
    // within its source.
    EXPECT_TRUE(error.contains(QStringLiteral("tab14_voci.csv, riga"))) << error.toStdString();
}
