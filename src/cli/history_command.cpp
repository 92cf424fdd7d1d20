#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "base/error.h"
#include "base/safe_file.h"
#include "base/save_observer.h"
#include "cli/cli_app.h"
#include "cli/cli_prompter.h"
#include "history/history_diff.h"
#include "history/history_recorder.h"
#include "history/history_store.h"
#include "store/catalogue.h"
#include "store/contract_info.h"
#include "store/entity_settings.h"
#include "store/installation_settings.h"
#include "tables/table_texts.h"
#include "tables/table_window_logic.h"
#include "tables/text_box.h"

namespace cli {

namespace {

const char* const USAGE = "Uso: history TABELLA|Ente.ini|SI2.ini list | diff N [M] | restore N";

/// The file the user names: a table by its name ("Tab1" or "Tab1.vts") or one of the two
/// settings files.
QString keptFileName(const QString& given)
{
    static const QRegularExpression stem(QStringLiteral(R"(^[A-Za-z0-9_][A-Za-z0-9_ \-]*$)"));
    for (const QString& settings : {QStringLiteral("Ente.ini"), QStringLiteral("SI2.ini")}) {
        if (given.compare(settings, Qt::CaseInsensitive) == 0)
            return settings;
    }
    QString name = given;
    if (name.endsWith(QStringLiteral(".vts"), Qt::CaseInsensitive))
        name.chop(4);
    if (!stem.match(name).hasMatch())
        throw base::Error(QStringLiteral("Nome di file non valido: %1").arg(given));
    return name + QStringLiteral(".vts");
}

int parseNumber(const QString& text)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok || n < 1)
        throw base::Error(QStringLiteral("Numero di versione non valido: %1").arg(text));
    return n;
}

QByteArray readCurrent(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw base::Error(QStringLiteral("Impossibile leggere il file %1.").arg(QDir::toNativeSeparators(path)));
    return file.readAll();
}

/// Puts an earlier version of a table back as the table window's "Salva" would: the
/// carries, the table and its copies.
bool restoreTable(CommandContext& ctx, const store::TableDef& def, const QByteArray& bytes)
{
    store::SurveyState state;
    store::LoadEntitySettings(state, ctx.folder, store::InstallationSettings::load(ctx.folder));
    store::LoadContractInfo(state, ctx.folder);
    CliPrompter prompter(ctx.err);
    prompter.setAnswer(tables::texts::tab2AgainstTab14Question(QString()).left(40), base::Prompter::Answer::No);
    class NoTextWindow : public tables::TextWindow
    {
    public:
        QString editText(const tables::TextBoxContent& content) override { return content.text; }
    } textWindow;
    tables::TableWindowLogic logic(prompter, state, ctx.folder, textWindow);
    logic.setTable(def);
    return logic.load() && logic.loadEarlierVersion(bytes) && logic.save();
}

int list(CommandContext& ctx, const history::HistoryStore& store, const QString& file)
{
    const std::vector<history::Version> versions = store.versions(file);
    if (versions.empty()) {
        ctx.out << "Nessuna versione di " << file << " nello storico.\n";
        return EXIT_DONE;
    }
    for (const history::Version& v : versions)
        ctx.out << v.number << '\t' << v.savedAt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) << '\t' << v.cause
                << '\t' << v.user << '\n';
    return EXIT_DONE;
}

int diff(CommandContext& ctx, const history::HistoryStore& store, const QString& file, int from,
         std::optional<int> to)
{
    const QByteArray before = store.content(file, from);
    const QByteArray after = to ? store.content(file, *to) : readCurrent(ctx.folder.path(file));
    const std::vector<history::Change> changes = history::diffVersions(before, after, file);
    const QString target = to ? QStringLiteral("versione %1").arg(*to) : QStringLiteral("file attuale");
    ctx.out << "Versione " << from << " -> " << target << ": " << changes.size()
            << (changes.size() == 1 ? " differenza\n" : " differenze\n");
    for (const history::Change& c : changes)
        ctx.out << c.place << '\t' << c.before << '\t' << c.after << '\n';
    return EXIT_DONE;
}

int restore(CommandContext& ctx, const history::HistoryStore& store, const QString& file, int number)
{
    const QByteArray bytes = store.content(file, number);
    const base::ScopedSaveCause cause(QStringLiteral("Ripristino versione %1").arg(number));
    if (file.endsWith(QStringLiteral(".vts"), Qt::CaseInsensitive)) {
        const store::TableDef* def = store::catalogue::byTableName(file.chopped(4));
        if (def && def->isTable()) {
            if (!restoreTable(ctx, *def, bytes))
                return EXIT_ERROR;
        } else {
            base::writeFileAtomically(ctx.folder.path(file), bytes, base::FileAccess::Shared);
        }
    } else {
        const bool entity = file.compare(store::entitySettingsFileName(), Qt::CaseInsensitive) == 0;
        base::writeFileAtomically(ctx.folder.path(file), bytes,
                                  entity ? base::FileAccess::Private : base::FileAccess::Shared);
    }
    ctx.out << "Ripristinata la versione " << number << " di " << file << ".\n";
    return EXIT_DONE;
}

} // namespace

int runHistory(CommandContext& ctx)
{
    const QStringList& a = ctx.args;
    if (a.size() < 2)
        throw base::Error(QString::fromLatin1(USAGE));
    const QString file = keptFileName(a[0]);
    const QString action = a[1];
    const QString path = ctx.folder.path(history::HistoryStore::fileName());
    const bool known = action == u"list" || action == u"diff" || action == u"restore";
    if (!known)
        throw base::Error(QString::fromLatin1(USAGE));
    if (!QFileInfo::exists(path)) {
        if (action == u"list") {
            ctx.out << "Nessuna versione di " << file << " nello storico.\n";
            return EXIT_DONE;
        }
        throw base::Error(QStringLiteral("Lo storico delle versioni è vuoto."));
    }
    const history::HistoryStore store(path);
    if (!store.movedAside().isEmpty())
        ctx.err << "Il file " << history::HistoryStore::fileName() << " era danneggiato: conservato come "
                << QDir::toNativeSeparators(store.movedAside()) << ".\n";
    if (action == u"list" && a.size() == 2)
        return list(ctx, store, file);
    if (action == u"diff" && (a.size() == 3 || a.size() == 4))
        return diff(ctx, store, file, parseNumber(a[2]),
                    a.size() == 4 ? std::optional<int>(parseNumber(a[3])) : std::nullopt);
    if (action == u"restore" && a.size() == 3)
        return restore(ctx, store, file, parseNumber(a[2]));
    throw base::Error(QString::fromLatin1(USAGE));
}

} // namespace cli
