/*
 * Turns a table's tag into the Italian explanation of its checks: a title and a list of text
 * lines. The paragraphs come from small functions without parameters; lines() picks and orders
 * them by tag, title() forms the heading on its own, and systemChecksInfo joins the two results.
 * Nothing here reads a table or runs a check, so when a rule changes, its text has to be changed
 * by hand as well. Several paragraphs describe the same rule from different tables and must stay
 * in agreement.
 */
#include "tables/checks_info.h"

#include "tables/table_cells.h"

namespace tables {

namespace {

// Used for both SICI tags. The items GEN196 and INF127 are named again in tab15Sici, which tells
// the same requirement from the side of table 15, so a change to either code belongs in both
// texts.
QString siciSq9()
{
    return QStringLiteral("Il sistema segnala la squadratura SQ9: per ciascuna macrocategoria di"
                          " personale verifica se, in presenza di un contratto integrativo sottoscritto"
                          " (data indicata nella voce GEN196), sono state compilate anche le voci sulle"
                          " risorse e sugli utilizzi del fondo; se il contratto non è stato ancora"
                          " sottoscritto, va compilato almeno il campo note INF127.");
}

// Shown after siciSq9 for both SICI tags, with an empty line between them. By the limits it gives,
// 12,34 is an accepted percentage, while 12,345 has too many decimals and 100,5 is out of range.
QString siciSq10()
{
    return QStringLiteral("Il sistema segnala la squadratura SQ10: per ciascuna macrocategoria di"
                          " personale controlla che le percentuali siano comprese tra 0 e 100 con al"
                          " massimo due decimali, che le voci S/N contengano soltanto 'S' o 'N' e che le"
                          " risposte siano coerenti con quelle date nel prospetto informativo S.I. 1 e"
                          " nella Tabella 15.");
}

// One text for either tag, because the check compares the two tables.
// ClosingChecks::tab2AgainstTab14Lines does the comparison for four kinds of staff against four
// rows of table 14, so a kind added there needs its item named here too.
QString tab2Tab14()
{
    return QStringLiteral("Il sistema segnala L'incongruenza nel caso in cui a fronte di personale"
                          " comunicato nella Tabella 2 non sia indicata la spesa corrispondente in"
                          " Tabella 14 (voci P015, P016, P062, P065).");
}

// The balance in numbers: 40 present at the end of 2015, 3 hired, 2 gone, 1 passed in and 1 passed
// out make 40 + 3 - 2 + 1 - 1 = 41 at the end of 2016. tab1Sq1 repeats the formula for the check
// that reports a difference, so the two texts must agree.
QString tab1Balance()
{
    return QStringLiteral("I presenti al 31.12.2016, dell'ultima colonna,dovranno corrispondere per ogni"
                          " qualifica/posizione/economica/profilo, ai presenti al 31.12.2015 delle prime"
                          " due colonne, più gli assunti nell'anno (Tabella 6), meno i cessati nell'anno"
                          " (Tabella 5), più i passaggi in entrata e meno i passaggi in uscita (Tabella"
                          " 4). La dotazione organica va indicata per ogni qualifica secondo l'ultimo"
                          " provvedimento adottato dall'ente, che va citato nel campo note in fondo alla"
                          " tabella: le note sono obbligatorie quando la tabella è compilata.");
}

// First item of the list that lines() opens with "Anomalie comunicate". The item number and the
// leading blank are part of the text, so reordering the items means renumbering them here and in
// tab1Sq2.
QString tab1Sq1()
{
    return QStringLiteral(" 1. La squadratura 1 nel caso in cui, per una qualifica/posizione"
                          " economica/profilo, i presenti al 31.12.2016 (uomini più donne) siano diversi"
                          " dal valore atteso: presenti al 31.12.2015 + assunti (Tab. 6) - cessati (Tab."
                          " 5) + entrati per passaggio (Tab. 4) - usciti per passaggio (Tab. 4). È un"
                          " errore bloccante.");
}

// Unlike the first item, which adds men and women, this one compares them separately: 10 men and
// 10 women in table 1 against 11 and 9 in table 7 give the same sum of 20 but are still reported.
// tab7, tab8 and tab9 explain the same check from the other side.
QString tab1Sq2()
{
    return QStringLiteral(" 2. La squadratura 2 nel caso in cui i presenti al 31.12.2016 di una"
                          " qualifica, distinti per uomini e donne, non coincidano con i totali della"
                          " stessa qualifica nelle Tabelle 7 (età), 8 (anzianità di servizio) e 9 (titolo"
                          " di studio). Anche questa squadratura è bloccante.");
}

// A person used full time by a union of municipalities is reported twice, as "in" by the union and
// as "out" by the home municipality. The opening words mean the survey year without naming it, so
// they need another look whenever the dated texts move to a new year.
QString tab3()
{
    return QStringLiteral("Da quest'anno deve essere rilevato anche il personale utilizzato a tempo pieno"
                          " dalle unione dei comuni, indicandolo tra il personale comandato/distaccato"
                          " \"in\" dell'unione e tra quello \"out\" del comune di appartenenza. Il personale"
                          " utilizzato a tempo parziale in convenzione non va rilevato qui.");
}

// Rows are where people leave and columns where they arrive. One passage from B3 to C1 adds 1 to
// the row total of B3 and 1 to the column total of C1; in the formula of tab1Sq1 the expected
// staff of B3 then falls by 1 and that of C1 rises by 1. Swapping rows and columns would turn both
// signs round.
QString tab4()
{
    return QStringLiteral("I passaggi da rilevare sono quelli intervenuti dall'1.1.2016 al 31.12.2016 per"
                          " progressioni verticali, passaggi tra aree o categorie e progressioni"
                          " economiche. Ogni riga indica la qualifica/posizione economica/profilo di"
                          " provenienza e ogni colonna quella di destinazione: chi è passato da B3 a C1"
                          " va indicato nella riga di B3 e nella colonna di C1. La barra \"PASSAGGI DA\""
                          " sopra la tabella mostra, per la cella selezionata, la qualifica di uscita e"
                          " quella di entrata. I passaggi verso altri enti sono cessazioni (Tabella 5) o"
                          " assunzioni (Tabella 6). I totali di riga (usciti) e di colonna (entrati)"
                          " entrano nella squadratura 1 della Tabella 1 e nella squadratura 4, che"
                          " segnala le qualifiche da cui risultano usciti più dipendenti di quanti erano"
                          " disponibili.");
}

// tab7, tab8 and tab9 share their first sentence and the note on squadratura 2. They differ in how
// the staff is distributed and in which two sister tables they name, so a change to the shared
// wording has to be made in all three.
QString tab7()
{
    return QStringLiteral("Il totale della tabella, per ciascuna qualifica/posizione economica/profilo,"
                          " distinto per sesso, deve coincidere con i presenti al 31.12.2016 delle ultime"
                          " due colonne della Tabella 1. Il personale va distribuito per classi di età al"
                          " 31.12.2016. Le differenze sono segnalate come squadratura 2 (bloccante). Per"
                          " lo stesso motivo i totali devono coincidere con quelli delle Tabelle 8"
                          " (anzianità di servizio) e 9 (titolo di studio).");
}

// Service is counted up to 31.12.2016, the same day the last columns of table 1 refer to. With
// another day the two tables would count different people and the totals could not be expected to
// match.
QString tab8()
{
    return QStringLiteral("Il totale della tabella, per ciascuna qualifica/posizione economica/profilo,"
                          " distinto per sesso, deve coincidere con i presenti al 31.12.2016 delle ultime"
                          " due colonne della Tabella 1. Il personale va distribuito per anzianità di"
                          " servizio maturata al 31.12.2016. Le differenze sono segnalate come"
                          " squadratura 2 (bloccante). Per lo stesso motivo i totali devono coincidere"
                          " con quelli delle Tabelle 7 (età) e 9 (titolo di studio).");
}

// Counting the highest title alone puts each person in one class: someone with a diploma and a
// degree appears under the degree. Counted under both, that person would push the total above the
// presence in table 1.
QString tab9()
{
    return QStringLiteral("Il totale della tabella, per ciascuna qualifica/posizione economica/profilo,"
                          " distinto per sesso, deve coincidere con i presenti al 31.12.2016 delle ultime"
                          " due colonne della Tabella 1. Il personale va distribuito secondo il titolo di"
                          " studio più elevato posseduto. Le differenze sono segnalate come squadratura 2"
                          " (bloccante). Per lo stesso motivo i totali devono coincidere con quelli delle"
                          " Tabelle 7 (età) e 8 (anzianità di servizio).");
}

// Two employees paid for 12 and 6 months make 18 mensilità. If their pay is 36900, incongruenza 2
// works on 36900 / 18 * 12 = 24600 a year; against a contract value of 24000 that is 2.5% off and
// is reported, while 24480 would be exactly 2% and is not. Recoveries are entered as positive
// numbers because the system subtracts them, so a minus sign would count them the wrong way. The
// carry into the reconciliation table is done by ClosingChecks::carryIntoReconciliation.
QString tab12()
{
    return QStringLiteral("Nella Tabella vanno rilevate le spese per le voci retributive a carattere"
                          " stipendiale pagate nel 2016 per qualifica/posizione economica/profilo,"
                          " secondo il criterio di cassa, compresi gli arretrati dell'anno. Gli importi"
                          " vanno espressi in euro senza decimali. Le mensilità si ottengono sommando per"
                          " ogni dipendente i mesi retribuiti (un dipendente a tempo parziale per tutto"
                          " l'anno conta 12 mensilità). I contratti prevedono per il personale non"
                          " dirigente il conglobamento dell'Indennità Integrativa Speciale nello"
                          " stipendio: per queste categorie la colonna dell'IIS non è compilabile e"
                          " l'intero importo va nella colonna \"Stipendio\". I recuperi per assenze,"
                          " ritardi e simili vanno indicati come interi positivi: il sistema li sottrae"
                          " dal totale. Il totale della tabella è riportato automaticamente nella Tabella"
                          " di riconciliazione a ogni salvataggio. Il sistema segnala l'incongruenza 2"
                          " quando lo stipendio medio annuo di una qualifica (stipendio diviso per le"
                          " mensilità, per 12) si discosta di oltre il 2% dal valore contrattuale;"
                          " l'incongruenza 5 quando per una qualifica con personale presente, entrato per"
                          " passaggio o cessato (Tabelle 1, 4 e 5) la spesa è zero, o viceversa;"
                          " l'incongruenza 6 quando vi sono spese accessorie in Tabella 13 senza spese in"
                          " questa tabella o in Tabella 3.");
}

// The limit of incongruenza 8 has to be exceeded: with a total of 10000, arrears of 2000 are
// exactly 20% and pass, while 2001 are reported. The carry it mentions is the same one as for
// table 12, into a line of its own.
QString tab13()
{
    return QStringLiteral("La Tabella 13 non prevede una colonna per il numero del personale: le spese"
                          " accessorie vanno indicate per ogni qualifica che le ha percepite nel 2016, in"
                          " euro senza decimali. Il totale viene riportato automaticamente nella Tabella"
                          " di riconciliazione a ogni salvataggio. Il sistema segnala l'incongruenza 8"
                          " quando gli arretrati di anni precedenti o le altre spese accessorie superano"
                          " il 20% del totale.");
}

// Covers both parts of table 15, so it distinguishes managers from other staff within the text.
// Two of its promises are kept in ClosingChecks: carryFund stores the fund of the year without
// decimals, so 1234,90 becomes 1234, and confirmClose asks for confirmation when resources and
// uses differ.
QString tab15Amounts()
{
    return QStringLiteral("Gli importi devono essere espressi in euro,senza cifre decimali, e riguardano"
                          " il fondo per la contrattazione integrativa costituito per il 2016, distinto"
                          " tra personale dirigente (Tabella 15 (1)) e non dirigente (Tabella 15 (2))."
                          " Nella sezione \"Voci di entrata\" vanno indicate le risorse fisse aventi"
                          " carattere di certezza e stabilità, le risorse variabili e le decurtazioni di"
                          " legge, come risultano dall'atto di costituzione del fondo certificato dagli"
                          " organi di controllo; nella sezione \"Voci di uscita\" gli utilizzi del fondo"
                          " secondo il contratto integrativo sottoscritto, comprese le somme non"
                          " utilizzate. Il totale del fondo dell'anno è riportato automaticamente, senza"
                          " decimali, nella risposta corrispondente del prospetto sulla contrattazione"
                          " integrativa a ogni salvataggio e chiusura della tabella. Se il contratto"
                          " integrativo non è ancora sottoscritto, gli utilizzi vanno indicati secondo la"
                          " destinazione prevista, spiegandolo nelle note della tabella SICI. Alla"
                          " chiusura della tabella il sistema chiede conferma quando il totale delle"
                          " risorse è diverso dal totale degli utilizzi.");
}

// Both the contract date and the note have to be missing: either one is enough to avoid the
// report. ClosingChecks::offerContractInformation applies this and makes the offer to open the
// SICI table.
QString tab15Sici()
{
    return QStringLiteral("Il sistema segnala la squadratura nel caso in cui l'importo indicato in"
                          " Tabella 15 come totale del fondo sia valorizzato ma nella tabella SICI"
                          " corrispondente manchino sia la data del contratto integrativo (voce GEN196)"
                          " sia le note (voce INF127); alla chiusura della tabella viene allora proposto"
                          " di aprire la tabella SICI da completare.");
}

// The check works in both directions: a share in table 18 without hours here is an error, and so
// are hours here without a share there.
QString tab19()
{
    return QStringLiteral("Con la compilazione della presente tabella, verrà effettuato in automatico un"
                          " controllo (Squadratura 1 - SQ1) con la tabella 18: per ogni area in cui la"
                          " Tabella 18 indica una quota di intervento in economia diretta vanno"
                          " dichiarate qui le ore lavorate dal personale, e viceversa. Le differenze sono"
                          " errori bloccanti.");
}

// Unlike tab19, this describes one direction: products or services here require a percentage for
// the same area in table 18. It says nothing about a percentage there without products here.
QString tab20()
{
    return QStringLiteral("Con la compilazione della presente tabella, verrà effettuato in automatico un"
                          " controllo (Squadratura 2 - SQ2) con la tabella 18: per ogni area in cui sono"
                          " indicati prodotti o servizi va valorizzata la percentuale della stessa area"
                          " in Tabella 18, altrimenti viene segnalato un errore bloccante.");
}

// Shared by tables 19 and 20, which are both checked against table 18. Its opening words refer
// back to the check just explained, so it has to follow that paragraph.
QString reportAdvice()
{
    return QStringLiteral(
        " A tal proposito, si consiglia di stampare la tabella 18 prima di procedere con la "
        "compilazione.");
}

// Tags with a wording of their own are tried first, then those whose title can be cut out of the
// tag. Whatever matches neither comes back unchanged, so an unlisted table still gets a heading.
QString title(const QString &tag)
{
    if (tag == tags::tabSici1())
        return QStringLiteral("Tabella SICI(1) - dirigenti");
    if (tag == tags::tabSici2())
        return QStringLiteral("Tabella SICI(2) - non dirigenti");
    if (tag == tags::tab15_1())
        return QStringLiteral("Tabella 15(1)");
    if (tag == tags::tab15_2())
        return QStringLiteral("Tabella 15 (2)");
    // Four characters are dropped here and three in the loop below, which relies on these tags
    // having one more character before the number.
    if (tag == tags::tab18() || tag == tags::tab19() || tag == tags::tab20() || tag == tags::tab2A())
        return QStringLiteral("Tabella ") + tag.mid(4);
    // Static, so the strings are built once, at the first call. Listing whole tags instead of
    // testing for a prefix keeps other tags from being cut: "Tab12" gives "Tabella 12" because it
    // is in the list.
    static const QString numbered[] = {
        QStringLiteral("Tab1"), QStringLiteral("Tab2"),  QStringLiteral("Tab3"),  QStringLiteral("Tab4"),
        QStringLiteral("Tab5"), QStringLiteral("Tab6"),  QStringLiteral("Tab7"),  QStringLiteral("Tab8"),
        QStringLiteral("Tab9"), QStringLiteral("Tab11"), QStringLiteral("Tab12"), QStringLiteral("Tab13"),
        QStringLiteral("Tab14")};
    for (const QString &t : numbered) {
        if (tag == t)
            return QStringLiteral("Tabella ") + tag.mid(3);
    }
    return tag;
}

// The first entry of each list is the heading and the rest follow in the order shown, with an
// empty string wherever a blank line is wanted. Having a title does not imply having lines: "Tab5"
// gets "Tabella 5" from title() but an empty list here.
QStringList lines(const QString &tag)
{
    if (tag == tags::tabSici1() || tag == tags::tabSici2())
        return {QStringLiteral("Tabella SICI(2) e SICI(2)"), siciSq9(), QString(), siciSq10()};
    if (tag == tags::tab2() || tag == tags::tab14())
        return {QStringLiteral("TABELLA 2 e TABELLA 14"), tab2Tab14()};
    if (tag == tags::tab2A())
        return {
            QStringLiteral("TABELLA 2A"),
            QStringLiteral("La presente tabella è obbligatoria per le istituzioni che al 31.12.2012 abbiano "
                           "personale a tempo determinato e/o co.co.co..")};
    // The lead-in has to stay directly before the two numbered items, which make no sense without
    // it.
    if (tag == tags::tab1())
        return {QStringLiteral("TABELLA 1"), tab1Balance(), QStringLiteral(" Anomalie comunicate:"),
                tab1Sq1(), tab1Sq2()};
    if (tag == QStringLiteral("Tab3"))
        return {QStringLiteral("TABELLA 3"), tab3()};
    if (tag == tags::tab4())
        return {QStringLiteral("TABELLA 4"), tab4()};
    if (tag == QStringLiteral("Tab7"))
        return {QStringLiteral("TABELLA 7"), tab7()};
    if (tag == QStringLiteral("Tab8"))
        return {QStringLiteral("TABELLA 8"), tab8()};
    if (tag == QStringLiteral("Tab9"))
        return {QStringLiteral("TABELLA 9"), tab9()};
    if (tag == tags::tab12())
        return {QStringLiteral("TABELLA 12"), tab12()};
    if (tag == tags::tab13())
        return {QStringLiteral("TABELLA 13"), tab13()};
    // The sentence on entrata and uscita is written here rather than in a function because no
    // other table uses it. It stands before the SICI paragraph, so the check within the table
    // comes before the one across tables.
    if (tag == tags::tab15_1() || tag == tags::tab15_2())
        return {QStringLiteral("TABELLA 15"), tab15Amounts(),
                QStringLiteral(
                    "Il sistema segnala la squadratura nel caso in cui il totale \"Voci di entrata\" non "
                    "coincida con il totale \"Voci di uscita\"."),
                tab15Sici()};
    if (tag == tags::tab19())
        return {QStringLiteral("TABELLA 19"), tab19(), QString(), reportAdvice()};
    if (tag == tags::tab20())
        return {QStringLiteral("TABELLA 20"), tab20(), QString(), reportAdvice()};
    return {};
}

} // namespace

// The braces fill ChecksInfo by position, title first, so the order of its members matters here.
ChecksInfo systemChecksInfo(const QString &tag)
{
    return {title(tag), lines(tag)};
}

} // namespace tables
