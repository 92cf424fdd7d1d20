#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <charconv>

#include "base/error.h"
#include "base/italian.h"
#include "cli/cli_app.h"
#include "cli/cli_prompter.h"
#include "grid/number_format.h"
#include "grid/workbook.h"
#include "app/table_session.h"
#include "store/catalogue.h"
#include "tableimport/import_planner.h"
#include "tables/cell_prompter.h"
#include "tables/table_window_logic.h"

namespace cli {

namespace {

constexpr char CELL_DUMP_SEPARATOR = ';';

/// A number as `dump` writes it and `set` reads it: dot before the decimals, no
/// thousands separator, the shortest form that reads back as the same value.
QString machineNumber(double x)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, x);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

std::optional<double> parseMachineNumber(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral(R"(^-?\d+(\.\d+)?([eE][+-]?\d+)?$)"));
    if (!pattern.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double x = text.toDouble(&ok);
    if (!ok || !std::isfinite(x))
        return std::nullopt;
    return x;
}

/// A cell's value in the dump form: calculated values, texts as stored, with a leading
/// "'" when the text would read back as a number or starts with the quote itself.
QString dumpValue(const grid::Workbook &wb, int r, int c)
{
    const grid::CellValue v = wb.cellValue(r, c);
    switch (v.kind) {
    case grid::CellValue::Kind::Empty:
        return QString();
    case grid::CellValue::Kind::Number:
        return machineNumber(v.number);
    case grid::CellValue::Kind::Error:
        return grid::errorCode(v.error);
    case grid::CellValue::Kind::Text: {
        QString text = v.text;
        // One line per cell: line breaks inside a label become blanks.
        text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        text.replace(QLatin1Char('\r'), QLatin1Char(' '));
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        if (parseMachineNumber(text) || text.startsWith(QLatin1Char('\'')))
            return QLatin1Char('\'') + text;
        return text;
    }
    }
    return QString();
}

QString tablePath(const CommandContext &ctx, const QString &table)
{
    static const QRegularExpression stem(QStringLiteral(R"(^[A-Za-z0-9_][A-Za-z0-9_ \-]*$)"));
    if (!stem.match(table).hasMatch())
        throw base::Error(QStringLiteral("Nome di tabella non valido: %1").arg(table));
    const QString path = ctx.folder.path(table + QStringLiteral(".vts"));
    if (!QFileInfo::exists(path))
        throw base::Error(QStringLiteral("La tabella %1 non esiste nella cartella %2.")
                              .arg(table, QDir::toNativeSeparators(ctx.folder.dir())));
    return path;
}

int parseIndex(const QString &text, int limit, const char *what)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < 1 || value > limit)
        throw base::Error(QStringLiteral("%1 non valida: %2").arg(QLatin1String(what), text));
    return value;
}

int dump(CommandContext &ctx, const grid::Workbook &wb)
{
    for (const auto &[key, cell] : wb.data().cells) {
        const QString value = dumpValue(wb, key.row, key.col);
        if (value.isEmpty())
            continue;
        ctx.out << key.row << CELL_DUMP_SEPARATOR << key.col << CELL_DUMP_SEPARATOR << value << '\n';
    }
    return EXIT_DONE;
}

struct Assignment
{
    int line;
    int row;
    int col;
    QString value;
};

std::vector<Assignment> readAssignments(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw base::Error(
            QStringLiteral("Impossibile aprire il file %1.").arg(QDir::toNativeSeparators(fileName)));
    const QString content = QString::fromUtf8(file.readAll());
    std::vector<Assignment> assignments;
    const QStringList lines = content.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        const qsizetype first = line.indexOf(QLatin1Char(CELL_DUMP_SEPARATOR));
        const qsizetype second = first < 0 ? -1 : line.indexOf(QLatin1Char(CELL_DUMP_SEPARATOR), first + 1);
        bool rowOk = false;
        bool colOk = false;
        const int row = second < 0 ? 0 : line.left(first).trimmed().toInt(&rowOk);
        const int col = second < 0 ? 0 : line.mid(first + 1, second - first - 1).trimmed().toInt(&colOk);
        if (!rowOk || !colOk || row < 1 || row > grid::MAX_ROWS || col < 1 || col > grid::MAX_COLS)
            throw base::Error(QStringLiteral("Riga %1 del file %2 non valida: attesa riga;colonna;valore")
                                  .arg(i + 1)
                                  .arg(QDir::toNativeSeparators(fileName)));
        assignments.push_back({i + 1, row, col, line.mid(second + 1)});
    }
    return assignments;
}

/// What a user types for a value of a set file: numbers with the decimal comma, texts
/// that would not stay texts with the leading quote.
QString typedForm(const QString &value)
{
    if (const std::optional<double> x = parseMachineNumber(value))
        return base::formatGeneralNumber(*x);
    return value;
}

void writeAsProgram(grid::Workbook &wb, const Assignment &a)
{
    if (a.value.startsWith(QLatin1Char('\'')))
        wb.SetCellString(a.row, a.col, a.value.mid(1));
    else if (const std::optional<double> x = parseMachineNumber(a.value))
        wb.SetCellNumber(a.row, a.col, *x);
    else
        wb.SetCellString(a.row, a.col, a.value);
}

/// Writes the values as the program itself does: any cell, no rules, no carries, no copies.
int setAsProgram(grid::Workbook &wb, const QString &path, const std::vector<Assignment> &assignments)
{
    for (const Assignment &a : assignments)
        writeAsProgram(wb, a);
    wb.Recalc();
    wb.WriteWorkbook(path, grid::FILE_TYPE_VTS);
    return EXIT_DONE;
}

/// The table window's logic on `table` of the folder, loaded, with the settings its rules
/// read; its messages go to standard error, each naming its cell.
struct TypingSession
{
    TypingSession(CommandContext &ctx, const QString &table)
        : cli(ctx.err)
        , prompter(cli,
                   [&err = ctx.err](int row, int col, const QString &text, base::Prompter::Icon) {
                       // The messages of the table window while values are typed: each one
                       // names its cell.
                       err << QStringLiteral("Riga %1, colonna %2: ").arg(row).arg(col)
                           << CliPrompter::plainText(text).replace(QLatin1Char('\n'), QLatin1Char(' ')) << '\n';
                       err.flush();
                   })
        , session(*ctx.access, windowTable(table), prompter)
        , state(session.state())
        , logic(session.logic())
    {
        cli.answerTableWindowQuestions();
    }

    static const store::TableDef &windowTable(const QString &table)
    {
        const store::TableDef *def = app::TableSession::windowTable(table);
        if (!def)
            throw base::Error(QStringLiteral("La tabella %1 non si compila nella finestra delle tabelle: usare "
                                             "--allow-locked.")
                                  .arg(table));
        return *def;
    }

    CliPrompter cli;
    tables::CellPrompter prompter;
    app::TableSession session;
    store::SurveyState &state;
    tables::TableWindowLogic &logic;
};

/// Types the values into the table as a user of the table window would, then saves as
/// "Salva" does (carries, the table, its copies).
int setAsUser(CommandContext &ctx, const QString &table, const std::vector<Assignment> &assignments)
{
    TypingSession session(ctx, table);
    tables::CellPrompter &prompter = session.prompter;
    tables::TableWindowLogic &logic = session.logic;
    if (!logic.load())
        return EXIT_ERROR;

    int refused = 0;
    for (const Assignment &a : assignments) {
        prompter.setCell(a.row, a.col);
        if (!logic.typeEntry(a.row, a.col, typedForm(a.value))) {
            ++refused;
            if (prompter.shownForCell() == 0)
                prompter.message(QStringLiteral("valore non accettato."), base::Prompter::Icon::Warning, {});
        }
    }
    prompter.clearCell();
    logic.sheet().Recalc();
    if (!logic.save())
        return EXIT_ERROR;
    return refused > 0 ? EXIT_FINDINGS : EXIT_DONE;
}

/// A value as the lines of the import show it: one line, empty as "(vuota)".
QString shownValue(const QString &text)
{
    const QString line = tableimport::shownImportValue(text);
    return line.isEmpty() ? QStringLiteral("(vuota)") : line;
}

/// Imports the values of a spreadsheet file: the changes on standard output
/// (`cell<TAB>old<TAB>new`), the refusals on standard error, each naming its cell; without
/// a dry run the changes are typed and the table saved as "Salva" does, and a refused cell
/// keeps its value. Exits with EXIT_FINDINGS when anything was refused.
int importFile(CommandContext &ctx, const QString &table, const QString &fileName, bool dryRun)
{
    TypingSession session(ctx, table);
    if (!session.logic.load())
        return EXIT_ERROR;
    const tables::ImportPlan plan = tableimport::planImportFile(fileName, session.logic, session.state);
    for (const tables::ImportChange &change : plan.changes)
        ctx.out << grid::cellName(change.row, change.col) << '\t' << shownValue(change.oldText) << '\t'
                << shownValue(change.newText) << '\n';
    ctx.out.flush();
    for (const tables::ImportRefusal &refusal : plan.refusals) {
        ctx.err << QDir::toNativeSeparators(fileName) << QStringLiteral(", cella ")
                << grid::cellName(refusal.row, refusal.col);
        if (!refusal.value.isEmpty())
            ctx.err << QStringLiteral(" («") << tableimport::shownImportValue(refusal.value) << QStringLiteral("»)");
        ctx.err << QStringLiteral(": ") << refusal.reason << '\n';
    }
    ctx.err.flush();
    if (!dryRun && !plan.changes.empty()) {
        const int typed = session.logic.applyImport(plan);
        session.logic.sheet().Recalc();
        if (!session.logic.save())
            return EXIT_ERROR;
        if (typed < static_cast<int>(plan.changes.size()))
            return EXIT_FINDINGS;
    }
    return plan.refusals.empty() ? EXIT_DONE : EXIT_FINDINGS;
}

} // namespace

int runCells(CommandContext &ctx)
{
    QStringList args = ctx.args;
    const bool allowLocked = args.removeAll(QStringLiteral("--allow-locked")) > 0;
    const bool dryRun = args.removeAll(QStringLiteral("--dry-run")) > 0;
    if (args.size() < 2)
        throw base::Error(QStringLiteral(
            "Uso: cells TABELLA dump | get RIGA COLONNA | set FILE [--allow-locked] | import FILE [--dry-run]"));
    const QString path = tablePath(ctx, args.at(0));
    const QString action = args.at(1);
    grid::Workbook wb;
    wb.ReadWorkbook(path);
    if (action == u"set" && args.size() == 3) {
        const std::vector<Assignment> assignments = readAssignments(args.at(2));
        return allowLocked ? setAsProgram(wb, path, assignments) : setAsUser(ctx, args.at(0), assignments);
    }
    if (dryRun && !(action == u"import" && args.size() == 3))
        throw base::Error(QStringLiteral("L'opzione --dry-run vale solo per cells TABELLA import FILE."));
    if (action == u"import" && args.size() == 3 && !allowLocked)
        return importFile(ctx, args.at(0), args.at(2), dryRun);
    if (allowLocked)
        throw base::Error(QStringLiteral("L'opzione --allow-locked vale solo per cells TABELLA set FILE."));
    if (action == u"dump" && args.size() == 2)
        return dump(ctx, wb);
    if (action == u"get" && args.size() == 4) {
        const int row = parseIndex(args.at(2), grid::MAX_ROWS, "Riga");
        const int col = parseIndex(args.at(3), grid::MAX_COLS, "Colonna");
        ctx.out << dumpValue(wb, row, col) << '\n';
        return EXIT_DONE;
    }
    throw base::Error(QStringLiteral(
        "Uso: cells TABELLA dump | get RIGA COLONNA | set FILE [--allow-locked] | import FILE [--dry-run]"));
}

} // namespace cli
