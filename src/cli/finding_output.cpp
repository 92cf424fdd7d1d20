/*
 * Turns check findings into JSON text and reads the option that asks for it. A list becomes an
 * array of objects, each holding its location as a nested object whose fields depend on the kind.
 * The ordered JSON type keeps keys in the order they are added, so moving an assignment changes
 * the printed text.
 */
#include "cli/finding_output.h"

#include <nlohmann/json.hpp>

#include "base/error.h"

namespace cli {

namespace {

using nlohmann::ordered_json;

std::string utf8(const QString& text)
{
    return text.toStdString();
}

ordered_json locationJson(const checks::Location& where)
{
    ordered_json j = ordered_json::object();
    switch (where.kind) {
    case checks::Location::Kind::None:
        j["kind"] = "none";
        break;
    case checks::Location::Kind::Table: {
        j["kind"] = "table";
        j["table"] = utf8(where.table);
        // Created as an array so that a table location without cells prints [] and not null.
        ordered_json cells = ordered_json::array();
        for (const checks::CellRef& cell : where.cells)
            cells.push_back({{"row", cell.row}, {"col", cell.col}});
        j["cells"] = std::move(cells);
        break;
    }
    case checks::Location::Kind::Form:
        j["kind"] = "form";
        j["form"] = where.formItem;
        j["field"] = utf8(where.field);
        break;
    }
    return j;
}

ordered_json listJson(const checks::Findings& findings)
{
    ordered_json list = ordered_json::array();
    for (const checks::Finding& f : findings) {
        ordered_json j;
        j["text"] = utf8(f.text);
        j["blocking"] = f.blocking;
        j["report"] = f.report;
        j["location"] = locationJson(f.where);
        list.push_back(std::move(j));
    }
    return list;
}

} // namespace

OutputFormat takeFormat(QStringList& args, const QString& usage)
{
    const qsizetype at = args.indexOf(QStringLiteral("--format"));
    if (at < 0)
        return OutputFormat::Plain;
    if (at + 1 >= args.size())
        throw base::Error(usage);
    const QString value = args.at(at + 1);
    // Option and value leave together, before the value is judged: `--conto --format json` becomes
    // `--conto`. Only the first `--format` is taken out.
    args.remove(at, 2);
    if (value == u"json")
        return OutputFormat::Json;
    if (value == u"testo")
        return OutputFormat::Plain;
    throw base::Error(usage);
}

std::string findingsJson(const checks::Findings& findings)
{
    return listJson(findings).dump(2);
}

std::string findingListsJson(std::initializer_list<std::pair<const char*, const checks::Findings*>> lists,
                             std::initializer_list<std::pair<const char*, bool>> flags)
{
    // Flags are written before lists, and a list under the same name would replace the flag. The
    // list pointers must not be null.
    ordered_json j = ordered_json::object();
    for (const auto& [name, value] : flags)
        j[name] = value;
    for (const auto& [name, list] : lists)
        j[name] = listJson(*list);
    return j.dump(2);
}

} // namespace cli
