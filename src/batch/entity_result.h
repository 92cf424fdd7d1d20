#pragma once

#include <vector>

#include <QString>
#include <QStringList>

namespace batch {

/// How one entity came out of a job. The order is that of severity for the exit status.
enum class Outcome { Clean, Findings, Blocking, Failed, NotRun };

/// One row of a batch's summary: one program folder and what the job did there.
struct EntityResult
{
    QString folder;     // absolute path of the program folder, or the argument that named none
    QString entityName; // ENTE of its Ente.ini, when it has one
    QString entityCode; // BELFIORE of its Ente.ini, when it has one
    Outcome outcome = Outcome::NotRun;
    int findings = 0;
    bool blocking = false;
    QStringList files;    // files the job wrote
    double seconds = 0.0; // time the job took on this entity
    QString reason;       // why the job failed or stopped short, or why it did not run
    QStringList messages; // the findings, one a line, as the single-folder command prints them
};

/// The key word of an outcome in the reports ("clean", "findings", "blocking", "failed",
/// "not_run"): a contract for the programs that read them.
QString outcomeKey(Outcome outcome);
/// The Italian word of an outcome in the summary table.
QString outcomeText(Outcome outcome);

/// The exit status of a batch: 2 when any entity failed or was not run, else 3 when any
/// has blocking findings, else 1 when any has findings, else 0.
int exitStatus(const std::vector<EntityResult>& results);

} // namespace batch
