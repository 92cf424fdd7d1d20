/*
 * Supplies the fixed Italian wording of the program's windows, messages and information panel,
 * plus the names of the documents it refers to. The functions keep no state and can be called in
 * any order; showing a text and acting on the answer are left to the caller. Headings and captions
 * with the survey year take it from surveyYear(), while the dates in the panel notes are plain
 * literals. Line breaks are part of the text: a bare \r in messages, \r\n in the panel.
 */
#include "app/shell_texts.h"

namespace app::texts {

// The same constant goes into the archive name pattern of restore_journal.cpp, so a new value
// reaches beyond these captions.
int surveyYear()
{
    return CA_SURVEY_YEAR;
}

QString mainWindowCaption()
{
    return QStringLiteral("Conto Annuale - Esercizio ") + QString::number(surveyYear());
}

// The doubled \r leaves a blank line before and after the ESERCIZIO line; aboutHeading() has the
// same wording with single breaks.
QString splashHeading()
{
    return QStringLiteral("IL MONITORAGGIO DELLA SPESA DEL PERSONALE\rIL CONTO ANNUALE E LA  RELAZIONE SULLA "
                          "GESTIONE\r\rESERCIZIO ") +
           QString::number(surveyYear()) + QStringLiteral("\r\rCOMPARTO REGIONI ED AUTONOMIE LOCALI");
}

QString aboutHeading()
{
    return QStringLiteral("IL MONITORAGGIO DELLA SPESA DEL PERSONALE\rIL CONTO ANNUALE E LA  RELAZIONE SULLA "
                          "GESTIONE\rESERCIZIO ") +
           QString::number(surveyYear()) + QStringLiteral("\r") + QStringLiteral("COMPARTO REGIONI ED AUTONOMIE LOCALI");
}

// The last entry of panelVersionNotes() repeats this number as a separate literal, so a new
// version has to be entered in both.
QString versionText()
{
    return QStringLiteral("Versione 12.05");
}

QString saveQuestionCaption()
{
    return QStringLiteral("Attenzione");
}

// Codes 1, 30, 31 and 33 name their form; any other code, such as 32, gets the general table
// wording, so a new form needs its own case to be named.
QString saveQuestion(int itemCode)
{
    switch (itemCode) {
    case 1:
        return QStringLiteral("Il prospetto informativo è stato modificato.\r\rSalvare le modifiche?");
    case 30:
        return QStringLiteral("Il prospetto \"S.I. 1- CoCoCo\" è stato modificato.\r\rSalvare le modifiche?");
    case 31:
        return QStringLiteral("Il prospetto \"S.I. 1A\" è stato modificato.\r\rSalvare le modifiche?");
    case 33:
        return QStringLiteral("Il prospetto \"S.I. 1A CONV\" è stato modificato.\r\rSalvare le modifiche?");
    default:
        return QStringLiteral("La Tabella è stata modificata.\r\rSalvare le modifiche?");
    }
}

QString closeOpenTableFirst()
{
    return QStringLiteral("Chiudere prima la tabella aperta (bottone rosso con X in alto alla tabella) ");
}

QString selectATable()
{
    return QStringLiteral("Selezionare una Tabella");
}

QString classifyEntityMessage()
{
    return QStringLiteral("Nella scheda di personalizzazione del programma che apparirà, siete pregati \rdi "
                          "classificare il Comune scegliendo una delle opzioni (< 15.000 abitanti) \roppure "
                          "(> 15.000 abitanti)");
}

QString closeCurrentFormFirst()
{
    return QStringLiteral("Chiudere prima la scheda corrente");
}

QString tableNotFound(const QString& table)
{
    return QStringLiteral("La tabella %1 non esiste nel programma: la segnalazione non può essere aperta.").arg(table);
}

QString tableFileMissing(const QString& table, const QString& path)
{
    // Both values go in with one arg() call, so a marker such as %2 inside the table name stays as
    // text; chained calls would replace it too.
    return QStringLiteral("Il file della tabella %1 non si trova nella cartella del programma:\r%2").arg(table, path);
}

QString cellOutsideTable(const QString& table, int row, int col)
{
    // Chained calls fill the lowest marker first, so row, column and table must stay in this
    // order: 3, 5 and T1 give riga 3, colonna 5, tabella T1. The numbers are shown as passed, with
    // no shift.
    return QStringLiteral("La cella (riga %1, colonna %2) non si trova nella tabella %3.").arg(row).arg(col).arg(table);
}

QString locationWithoutForm(const QString& field)
{
    // With an empty name the %1 wording would show a gap, so a sentence without it is used.
    if (field.isEmpty())
        return QStringLiteral("Il dato segnalato non si modifica in una scheda del programma.");
    return QStringLiteral("Il dato %1 non si modifica in una scheda del programma.").arg(field);
}

QString fieldNotInForm(const QString& field, const QString& form)
{
    // The form's title is trimmed so that spaces around it do not end up inside the quotes.
    return QStringLiteral("Il campo %1 non si trova nella scheda \"%2\".").arg(field, form.trimmed());
}

QString blockingErrorsQuestion()
{
    return QStringLiteral("Sono stati riscontrati errori bloccanti.\r\rProcedere comunque con l'esportazione dei "
                          "dati?");
}

QString inconsistenciesQuestion()
{
    return QStringLiteral("Sono state riscontrate delle incongruenze.\rVuoi continuare lo stesso ?");
}

QString warningCaption()
{
    return QStringLiteral("Avviso");
}

QString updatePromptCaption()
{
    return QStringLiteral("Verifica disponibilità aggiornamento programma");
}

QString updatePromptText()
{
    return QStringLiteral("E' possibile verificare la disponibilità di una versione più recente del programma "
                          "utilizzando il comando \"Aggiornamento tramite WEB\" del menu \"?\".");
}

QString updatePromptQuestion()
{
    return QStringLiteral("Desideri verificare la disponibilità di una versione più recente del programma ora?");
}

QString statusCaption()
{
    return QStringLiteral("Conto Annuale ") + QString::number(surveyYear());
}

QString statusEntity(const QString& ente)
{
    return QStringLiteral("AMM.NE/ENTE: ") + ente;
}

QString panelHeading()
{
    return QStringLiteral("IL MONITORAGGIO DELLA SPESA DEL PERSONALE\r\nIL CONTO ANNUALE E LA  RELAZIONE SULLA "
                          "GESTIONE\r\nESERCIZIO ") +
           QString::number(surveyYear()) + QStringLiteral("\r\nCOMPARTO REGIONI ED AUTONOMIE LOCALI\r\n  ");
}

QString panelSubHeading()
{
    return QStringLiteral("Adempimenti degli enti locali prescritti dal D. Lgs. 30 marzo 2001 n. 165  \r\n(ex "
                          "D.Lgs. 3 febbraio 1993, n.29) Ministero del Tesoro, \r\ndel Bilancio e della "
                          "Programmazione economica \r\nDipartimento Ragioneria Generale dello Stato\r\n  ");
}

QString panelMail()
{
    return QStringLiteral("Scrivici....");
}

QString panelDeadlines()
{
    return QStringLiteral("Termini di invio per l'annualità 2016:\r\n  - RELAZIONE AL CONTO ANNUALE:  entro il "
                          "30 aprile 2017\r\n  - CONTO ANNUALE:  da definire");
}

QString panelVersionNotes()
{
    return QStringLiteral("AGGIORNAMENTI:\r\n   - ver. 12.00 --> Gestione Tabelle Relazione \r\n   - ver. 12.01 "
                          "--> Campo note Tab. 18 \r\n   - ver. 12.02 --> Errori in trasmisione\r\n   - ver. "
                          "12.03 --> Gestione Tabelle Conto\r\n   - ver. 12.04 --> Esportazione SICI\r\n   - "
                          "ver. 12.05 --> Stampa Report");
}

// Number and date appear again in firstCircularFile(), and the second circular is paired the same
// way: label and file name have to change together.
QString firstCircularLabel()
{
    return QStringLiteral("Circolare n. 14 del 17 marzo 2017");
}

QString secondCircularLabel()
{
    return QStringLiteral("Circolare n. 19 del 27 aprile 2017");
}

QString firstCircularFile()
{
    return QStringLiteral("Circolare_del_17_marzo_2017_n_14.pdf");
}

QString secondCircularFile()
{
    return QStringLiteral("Circolare_del_27_aprile_2017_n_19.pdf");
}

QString manualFile()
{
    return QStringLiteral("manuale.hlp");
}

// The upper case counts where the file system distinguishes case.
QString normativaFile()
{
    return QStringLiteral("NORMATIVA.hlp");
}

} // namespace app::texts
