/*
 * Holds the Italian messages of the table window, one function for each, so the code that shows
 * them chooses only the moment, the icon and the answers. Most are fixed; a few join a value or
 * prepared lines to the fixed text. A \r inside a text breaks the line where the message is shown.
 */
#include "tables/table_texts.h"

namespace tables::texts {

QString attentionCaption()
{
    return QStringLiteral("Attenzione");
}

QString informationCaption()
{
    return QStringLiteral("Informazione");
}

QString tab12IisRefused()
{
    return QStringLiteral(
        "Attenzione.\r\rI contratti di lavoro prevedono (per il personale non dirigente) il conglobamento \r"
        "dell'IIS (\"Indennità Integrativa Speciale\") nella voce \"Stipendio\".\r\rQuindi, per le categorie "
        "interessate, l'intero importo (Stipendio+Ind.) va caricato \rcumulativamente nella sola colonna "
        "\"Stipendio\".");
}

QString tab18UnionColumnRefused()
{
    return QStringLiteral("Attenzione.\r\rPer l'Unione dei Comuni non bisogna compilare questa colonna.");
}

QString onlyWholeValues()
{
    return QStringLiteral("Sono ammessi solo valori interi");
}

QString notAbove100()
{
    return QStringLiteral("Non sono ammessi valori superiori a 100");
}

QString onlyPositiveValues()
{
    return QStringLiteral("Sono ammessi solo valori positivi");
}

// The caller passes the largest value already written out as text, since it is appended as it
// stands and closed with a full stop: "999" ends the message with "è 999.".
QString tooLargeForTransmission(const QString &largest)
{
    return QStringLiteral("Il numero ha troppe cifre per il file di trasmissione: il valore più grande che questa "
                          "cella può contenere è ") +
           largest + QLatin1Char('.');
}

QString onlyNumbers()
{
    return QStringLiteral("Inserire solo valori Numerici. L'indicatore di percentuale (%) non è ammesso");
}

QString siciWholeNumber()
{
    return QStringLiteral("Inserire solo numeri interi o lasciare vuoto");
}

QString siciFlag()
{
    return QStringLiteral("Digitare 'S' o 'N' oppure lasciare vuoto");
}

QString siciDate()
{
    return QStringLiteral("Digitare una data valida nel formato gg/mm/aaaa");
}

QString siciPercent()
{
    return QStringLiteral("Inserire solo valori percentuali con al massimo due cifre percentuali.");
}

QString lockedCell()
{
    return QStringLiteral("La cella è protetta e non può essere modificata.");
}

QString tab19ContractCodeByButton()
{
    return QStringLiteral("Per inserire il Codice contratto utilizzate il bottone \"Codice Contratto\".");
}

// load() puts this after the reason for the failed read, two line breaks below it, so it must read
// as a paragraph of its own.
QString damagedTableRemedy()
{
    return QStringLiteral(
        "La tabella si può recuperare dall'ultimo salvataggio riuscito con il bottone \"Ripristina Tabelle "
        "Corrotte\".");
}

// Shown for whichever step of writeTable() failed: the carries, the table's file, a backup folder
// or a copy.
QString saveFailed()
{
    return QStringLiteral(
        "Problemi nel salvataggio della tabella.Si invita ad utilizzare il bottone \"Ripristina "
        "Tabelle Corrotte\"");
}

// The folder is the bare name, such as BackupTab, as writeTable() passes it, not a full path.
QString backupFolderFailed(const QString &folder)
{
    return QStringLiteral("Problemi a creare il direttorio \"") + folder +
           QStringLiteral("\". Sei connesso come amministratore? ");
}

// closeWindow() offers Yes, No and Cancel under this question, so it has to make sense with all
// three.
QString saveQuestion()
{
    return QStringLiteral("La Tabella è stata modificata.\r\rSalvare le modifiche?");
}

QString chartNotAvailable()
{
    return QStringLiteral("Grafico non previsto per questa tabella");
}

QString establishmentWarning()
{
    return QStringLiteral("Attenzione! Il totale della tabella 1 è maggiore della dotazione organica.");
}

QString tab18NotesWarning()
{
    return QStringLiteral(
        "Attenzione! Compilare il campo NOTE a fine tabella perchè è presente almento un valore "
        "nella colonna ALTRO.");
}

QString tabRicNotesWarning()
{
    return QStringLiteral(
        "Attenzione! Se un campo IMPORTO BILANCIO o DATI SIOPE è maggiore di zero è obbligatorio "
        "compilare il corrispondente campo NOTE.");
}

QString tab15CloseQuestion()
{
    return QStringLiteral(
        "Attenzione.\r\rIl totale degli utilizzi è diverso dal totale delle risorse del fondo.\r"
        "Chiudo comunque la tabella ?");
}

QString tab1StaffingQuestion()
{
    return QStringLiteral(
        "Attenzione.\r\rE' presente personale in servizio a fine anno, ma la dotazione organica "
        "è 0.\rChiudo comunque la tabella ?");
}

// The lines are appended without a separator, so each one must bring its own \r, as those of
// tab2AgainstTab14Line() do.
QString tab2AgainstTab14Notice(const QString &lines)
{
    return QStringLiteral(
               "ATTENZIONE \r\rIl contenuto di questa Tabella 2 è incongruente (tipo 1) con il contenuto "
               "della Tabella 14  \rper i seguenti motivi:\r") +
           lines;
}

// Builds on the notice, so the two wordings cannot drift apart. Lines made by
// tab2AgainstTab14Line() already end in \r; the extra one leaves a blank line before the question.
QString tab2AgainstTab14Question(const QString &lines)
{
    return tab2AgainstTab14Notice(lines) + QStringLiteral("\r") +
           QStringLiteral("Vuoi passare alla visualizzazione della Tabella 14 ?");
}

// Kinds count from 1 to 4, in the order of KIND_ROWS in table_cells.h. The value becomes an array
// index as it is, so the caller must keep to that range.
QString tab2AgainstTab14Line(int kind)
{
    static const char *const names[] = {"A tempo indeterminato", "In formazione lavoro", "Interinale",
                                        "L.S.U."};
    static const char *const codes[] = {"(Cod. P015)", "Cod. P016)", "(Cod. P062)", "(Cod. P065)"};
    // Kind 3 gives index 2: "Interinale" with "(Cod. P062)". The two arrays must stay in the same
    // order.
    const int i = kind - 1;
    return QStringLiteral("- presenza personale \"") + QString::fromUtf8(names[i]) +
           QStringLiteral("\" in Tabella 2, ma senza la corrispondente spesa in Tabella 14 ") +
           QString::fromUtf8(codes[i]) + QStringLiteral("\r");
}

QString sici1FollowUpQuestion()
{
    return QStringLiteral(
        "Attenzione.\r\rAvendo compilato la Tabella 15 (1), e' necessario compilare anche i dati "
        "del \"C.I. Personale Dirigente\"\r\rApro la maschera \"C.I. Personale Dirigente\" ?");
}

QString sici2FollowUpQuestion()
{
    return QStringLiteral(
        "Attenzione.\r\rAvendo compilato la Tabella 15 (1), e' necessario compilare anche i dati "
        "del \"C.I. Personale NON Dirigente\"\r\rApro la maschera \"C.I. Personale NON "
        "Dirigente\" ?");
}

} // namespace tables::texts
