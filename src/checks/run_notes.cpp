/*
 * Builds the remarks of a check run: an empty list when reference amounts are loaded, otherwise
 * the single note on the skipped Table 12 salary check.
 */
#include "checks/run_notes.h"

namespace checks {

QString salaryCheckSkippedNote()
{
    return QStringLiteral("Nota: il controllo delle retribuzioni medie della Tabella 12 (Incongruenza 2) non è "
                          "stato eseguito perché non sono caricati importi di riferimento (Iu.dat è vuoto). "
                          "Per caricarli: menu Utilità, \"Carica importi di riferimento...\".");
}

RunNotes runNotes(bool referenceAmountsLoaded)
{
    RunNotes notes;
    if (!referenceAmountsLoaded)
        notes << salaryCheckSkippedNote();
    return notes;
}

} // namespace checks
