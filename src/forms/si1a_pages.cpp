/*
 * Builds the question tables of the three S.I. 1A versions, from which the form logic loads,
 * edits, saves and prints. Small helpers turn literals into fields, shared functions add the
 * groups of questions that versions have in common, and one builder for each version puts them in
 * order. Keys differ by version through the prefix x1, x2 or x3, while report variables such as Q6
 * repeat, since each version has its own template. The order of the fields matters: the positions
 * of the code cells are counted in it.
 */
#include "forms/si1a_pages.h"

namespace forms {

namespace {

// For labels and headings, which contain accented letters and curly apostrophes.
QString u8(const char* text)
{
    return QString::fromUtf8(text);
}

// For control names, keys and variables, which are plain ASCII. A UTF-8 accented letter passed
// here would come out as two wrong characters.
QString l1(const char* text)
{
    return QString::fromLatin1(text);
}

// Takes literals and converts them for forms::yesNo(). This function hides the other inside the
// unnamed namespace, so calls with ready QStrings have to write forms:: in front.
FieldDef yesNo(const char* control, const char* key, const QString& label, const char* variable)
{
    return forms::yesNo(l1(control), l1(key), label, l1(variable));
}

// The same wrapper for number boxes. Callers that leave out maxLength get 12.
FieldDef count(const char* control, const char* key, const QString& label, const char* variable, int maxLength = 12)
{
    return forms::count(l1(control), l1(key), label, l1(variable), maxLength);
}

// For choices whose kind is not the one yesNo() sets; the caller names it.
FieldDef choice(const QString& control, const QString& key, FieldKind kind, const char* label, const char* variable)
{
    return {control, key, kind, u8(label), l1(variable)};
}

// A maximum of 0 leaves the value unlimited, because setNumber() only limits to a maximum above 0.
FieldDef percentage(const QString& control, const QString& key, const char* label, const char* variable,
                    double maximum)
{
    return {control, key, FieldKind::Percentage, u8(label), l1(variable), 12, maximum};
}

// Works on its own copy and returns it, so a heading can be added inside a push_back() call.
FieldDef withHeading(FieldDef field, const char* heading)
{
    field.heading = u8(heading);
    return field;
}

// Question texts shared by the three versions.
const char* const Q6 = "6. Nel caso di servizi esternalizzati dei servizi, l’Ente ha adempiuto a quanto previsto "
                       "dall'art. 6-bis del d.lgs. 165/2001?";
// Differs from Q6 only in the two spaces after "adempiuto a"; a change of wording has to be made
// in both.
const char* const Q6_ASSOCIATED = "6. Nel caso di servizi esternalizzati dei servizi, l’Ente ha adempiuto a  quanto "
                                  "previsto dall'art. 6-bis del d.lgs. 165/2001?";
// Stored under different names: x1ConvenzioneAltriEnti for municipalities, RilevazionePresenze
// with the prefix x2 or x3 for the other two versions.
const char* const Q15 = "15. L’ente ha attive al 31/12 convenzioni con altri enti ai sensi dell’art. 30 del d.lgs. "
                        "267/2000?";
const char* const Q16 = "16. E’ stato istituito un ufficio / servizio disciplinare?";
const char* const Q25 = "25. Numero dirigenti appartenenti alla polizia locale";
const char* const Q26 = "26. Numero appartenenti alla polizia locale di categoria D";
const char* const Q27 = "27. Numero appartenenti alla polizia locale di categoria C";
const char* const Q57 = "57.  Quanti LSU/LPU/ASU sono stati stabilizzati nell’anno di rilevazione";
const char* const Q58 = "58. Quanti LSU/LPU/ASU sono stati contrattualizzati a tempo determinato  nell’anno di "
                        "rilevazione";
const char* const Q59 = "59. Quanti ex LSU/LPU/ASU, già contrattualizzati a tempo determinato, hanno avuto "
                        "nell’anno di rilevazione un contratto a tempo indeterminato";
const char* const Q62 = "62. E' stato rispettato l’art. 1 c. 562, l.f. per l’anno 2007 (l. 296/2006)?";

// The only version without a code prefix, so open(), save() and print() pass over the code cells
// for it.
Si1aPage municipalities()
{
    Si1aPage p;
    p.title = QStringLiteral("COMUNI");
    p.templateName = QStringLiteral("piSI_1A_Comuni.frf");
    auto& f = p.fields;
    f.push_back(yesNo("UnioneDiComuni", "x1UnioneDiComuni",
                      u8("4. L'Ente fa parte di una Unione di Comuni ai sensi dell'art. 32 del d.lgs 267/2000?"), "Q4"));
    f.push_back(yesNo("PianoRazionalizzazione", "x1PianoRazionalizzazione", u8(Q6), "Q6"));
    f.push_back(yesNo("PianoTriennale", "x1PianoTriennale",
                      u8("7. E’ stato adottato il piano triennale dei fabbisogni di personale previsto dall’art. "
                         "39 della Legge 449/1997?"),
                      "Q7"));
    f.push_back(yesNo("PianoAnnualeAssunzione", "x1PianoAnnualeAssunzione",
                      u8("8. E’ stato adottato il piano annuale delle assunzioni previsto dall’art. 20 della "
                         "Legge 488/1999?"),
                      "Q8"));
    // This answer steers the form: at index 0 the warning under question 9 and the choice added
    // next become visible.
    f.push_back(yesNo("DirigenteGenerale", "x1DirigenteGenerale",
                      u8("9. Nell'ente era presente al 31/12 un Direttore generale?"), "Q9"));
    // Belongs to question 9 and has no text of its own, hence the empty label.
    f.push_back(choice(l1("DecretoLegge"), l1("x1DecretoLegge"), FieldKind::SecretaryChoice, "", "Q9X"));
    // The agreements form reads this key for an entity of kind "0" to decide on its warning, so a
    // new name has to be changed there as well.
    f.push_back(yesNo("ConvenzioneAltriEnti", "x1ConvenzioneAltriEnti", u8(Q15), "Q15"));
    f.push_back(yesNo("ServizioDisciplinare", "x1ServizioDisciplinare", u8(Q16), "Q16"));
    // The maximum of 0.0 means no limit: 120 stays 120 here, whereas the union and mountain
    // versions bring it back to 100.
    f.push_back(percentage(l1("PercSpesaPersonale"), l1("x1PercSpesaPersonale"),
                           "17. Valore in percentuale dell' incidenza della spesa del personale in rapporto alla "
                           "spesa corrente (Valore %)",
                           "D17", 0.0));
    f.push_back(count("NumeStagionaleProgetto", "x1NumeStagionaleProgetto",
                      u8("19. Numero di unità di personale assunti come stagionali a progetto (l.296/2006) "
                         "nell’anno di rilevazione"),
                      "D19"));
    f.push_back(count("NumeInOutMobPubPriv", "x1NumeInOutMobPubPriv",
                      u8("20. Numero di persone in ingresso o uscita con mobilità fra pubblico e privato ex art. "
                         "23-bis del d.lgs. 165/2001"),
                      "D20"));
    // The control carries the version at the end and the key at the front: "NDirigenti1" goes with
    // "x1NDirigenti". addPolice() builds the same pattern for the other versions.
    f.push_back(count("NDirigenti1", "x1NDirigenti", u8(Q25), "D25"));
    f.push_back(count("NCatD1", "x1NCatD", u8(Q26), "D26"));
    f.push_back(count("NCatC1", "x1NCatC", u8(Q27), "D27"));
    // Answering "NO" here makes applyRules() set the next two counts to 0; "SI" with both at 0
    // raises the warning that asks for them.
    f.push_back(yesNo("FunzioniFondamentali1", "x1FunzioniFondamentali",
                      u8("28. L’ente gestisce funzioni fondamentali in forma associata ai sensi dell'art.14, "
                         "comma 28, del d.l. 78/2010?"),
                      "Q28"));
    // The key is the one applyRules() and functionsWarningVisible() use, as is that of question 30
    // below.
    f.push_back(withHeading(count("FunzioniConvenzioni1", "x1FunzioniConvenzioni",
                                  u8("29. Quante funzioni con convenzioni?"), "D29"),
                            "Solo per chi ha risposto SI' alla domanda n. 28."));
    f.push_back(count("FunzioniUnioneComuni1", "x1FunzioniUnioneComuni",
                      u8("30. Quante funzioni con unione di comuni?"), "D30"));
    // Questions 57, 58 and 59 are stored under the endings A, B and C, so the number appears in
    // the control and the variable but not in the key.
    f.push_back(count("Dmd_57_1", "x1LSU_Stabilizzati_A", u8(Q57), "D57"));
    f.push_back(count("Dmd_58_1", "x1LSU_Stabilizzati_B", u8(Q58), "D58"));
    f.push_back(count("Dmd_59_1", "x1LSU_Stabilizzati_C", u8(Q59), "D59"));
    f.push_back(yesNo("EquilibrioSaldi", "x1EquilibrioSaldi",
                      u8("60. Ha rispettato l’equilibrio dei saldi di finanza pubblica?"), "Q60"));
    f.push_back(yesNo("AnalogaDisposizione61", "x1AnalogaDisposizione61",
                      u8("61. E’ stato rispettato l’art. 1 c. 557 e il comma 557-quater, l.f. per l’anno 2007 "
                         "(l. 296/2006)?"),
                      "Q61"));
    f.push_back(choice(l1("AnalogaDisposizione62"), l1("x1AnalogaDisposizione62"), FieldKind::YesNoNotBound, Q62, "Q62"));
    f.push_back(yesNo("AssTempDet", "x1AssTempDet",
                      u8("63. E' stato adottato il piano triennale straordinario di assunzioni a tempo "
                         "indeterminato di personale con contratto a tempo determinato?"),
                      "Q63"));
    f.push_back(count("Dmd_64_1", "x1NumIncarichi",
                      u8("64. A quanti incarichi a tempo determinato ha fatto ricorso l'Ente in base all'art. 110 "
                         "del d.lgs. 267/2000?"),
                      "D64"));
    return p;
}

// The services of art. 14, comma 27, of d.l. 78/2010, questions 46 to 56 of the union.
void addUnionServices(std::vector<FieldDef>& f)
{
    // Eleven texts for the questions 46 to 56, read as texts[q - 46]. Each text carries its own
    // number, so adding or moving one means changing the loop bounds or the numbers as well.
    const char* const texts[] = {
        "46. Organizzazione generale dell'amministrazione, gestione finanziaria e contabile e controllo;",
        "47. Organizzazione dei servizi pubblici di interesse generale di ambito comunale, ivi compresi i servizi "
        "di trasporto pubblico comunale;",
        "48. Catasto, ad eccezione delle funzioni mantenute allo Stato dalla normativa vigente;",
        "49. La pianificazione urbanistica ed edilizia di ambito comunale nonché la partecipazione alla "
        "pianificazione territoriale di livello sovracomunale;",
        "50. Attività, in ambito comunale, di pianificazione di protezione civile e di coordinamento dei primi "
        "soccorsi;",
        "51. L'organizzazione e la gestione dei servizi di raccolta, avvio e smaltimento e recupero dei rifiuti "
        "urbani e la riscossione dei relativi tributi;",
        "52. Progettazione e gestione del sistema locale dei servizi sociali ed erogazione delle relative "
        "prestazioni ai cittadini;",
        "53. Edilizia scolastica (per la parte non attribuita alla competenza delle province), organizzazione e "
        "gestione dei servizi scolastici;",
        "54. Polizia municipale e polizia amministrativa locale;",
        "55. Tenuta dei registri di stato civile e di popolazione e compiti in materia di servizi anagrafici "
        "nonché in materia di servizi elettorali e statistici;",
        "56. Altro",
    };
    for (int q = 46; q <= 56; ++q) {
        const QString n = QString::number(q);
        // For q = 46 this gives the control "Opt46_2", the key "x2Opt46" and the variable "Q46".
        // The 2 is fixed because only unions() calls this function.
        FieldDef d = forms::yesNo(QStringLiteral("Opt") + n + QStringLiteral("_2"), QStringLiteral("x2Opt") + n,
                                  u8(texts[q - 46]), QStringLiteral("Q") + n);
        // Set on the first service only, so the heading appears once above the whole group.
        if (q == 46)
            d.heading = QStringLiteral("Indicare i servizi svolti dall'Unione dei Comuni");
        f.push_back(d);
    }
}

// Adds exactly three fields, with question 25 first. mountainCommunities() relies on both facts
// when it places a heading.
void addPolice(std::vector<FieldDef>& f, int page)
{
    const QString n = QString::number(page);
    const QString x = QStringLiteral("x") + n;
    f.push_back(forms::count(QStringLiteral("NDirigenti") + n, x + QStringLiteral("NDirigenti"), u8(Q25), l1("D25")));
    f.push_back(forms::count(QStringLiteral("NCatD") + n, x + QStringLiteral("NCatD"), u8(Q26), l1("D26")));
    f.push_back(forms::count(QStringLiteral("NCatC") + n, x + QStringLiteral("NCatC"), u8(Q27), l1("D27")));
}

// Builds by version what municipalities() spells out for itself: page 2 gives the control
// "Dmd_57_2" and the key "x2LSU_Stabilizzati_A".
void addStabilised(std::vector<FieldDef>& f, int page)
{
    const QString n = QString::number(page);
    const QString x = QStringLiteral("x") + n;
    f.push_back(forms::count(QStringLiteral("Dmd_57_") + n, x + QStringLiteral("LSU_Stabilizzati_A"), u8(Q57), l1("D57")));
    f.push_back(forms::count(QStringLiteral("Dmd_58_") + n, x + QStringLiteral("LSU_Stabilizzati_B"), u8(Q58), l1("D58")));
    f.push_back(forms::count(QStringLiteral("Dmd_59_") + n, x + QStringLiteral("LSU_Stabilizzati_C"), u8(Q59), l1("D59")));
}

// Questions 3 to 20 of the union and mountain versions, which differ only in their names.
void addAssociatedCommon(std::vector<FieldDef>& f, int page)
{
    // Control and key share the name and differ in the first letter: page 3 gives "d3SedeAutonoma"
    // and "x3SedeAutonoma".
    const QString d = QStringLiteral("d") + QString::number(page);
    const QString x = QStringLiteral("x") + QString::number(page);
    // Adds yes/no questions only; the percentage and the count at the end need a limit and a
    // length and are pushed directly.
    auto add = [&](const char* name, const char* label, const char* variable) {
        f.push_back(forms::yesNo(d + l1(name), x + l1(name), u8(label), l1(variable)));
    };
    add("SedeAutonoma", "3. Sede autonoma", "Q3");
    add("PianoRazionalizzazione", Q6_ASSOCIATED, "Q6");
    add("PianoTriennale",
        "7. E’ stato adottato il piano triennale dei fabbisogni di personale previsto dall’art. 39, della Legge "
        "449/1997?",
        "Q7");
    add("PianoAnnualeAssunzione",
        "8. E’ stato stilato il piano annuale delle assunzioni previsto dall’art. 20 della Legge 488/1999?", "Q8");
    // Despite its name, this key holds the answer to question 15 on agreements. The agreements
    // form reads x3RilevazionePresenze for an entity of kind "2".
    add("RilevazionePresenze", Q15, "Q15");
    add("ServizioDisciplinare", Q16, "Q16");
    // Unlike the municipality's question 17, this one has a maximum, so setNumber() cuts a larger
    // entry to 100.
    f.push_back(percentage(d + l1("PercSpesaPersonale"), x + l1("PercSpesaPersonale"),
                           "17. Valore in percentuale dell’incidenza della spesa del personale in rapporto alla "
                           "spesa corrente (Valore %)",
                           "D17", 100.0));
    // Passes a length of 5 in place of the 12 that the municipality's question 20 gets by default.
    f.push_back(forms::count(d + l1("NumeInOutMobPubPriv"), x + l1("NumeInOutMobPubPriv"),
                             u8("20. Numero di persone in ingresso o uscita con mobilità fra pubblico e privato ex "
                                "art. 23-bis del d.lgs. 165/2001"),
                             l1("D20"), 5));
}

// The order of the calls is the order of the questions: 3 to 20, 25 to 27, 46 to 56, 57 to 59,
// then 62.
Si1aPage unions()
{
    Si1aPage p;
    p.title = QStringLiteral("UNIONE COMUNI");
    p.templateName = QStringLiteral("piSI_1A_UnioneComuni.frf");
    addAssociatedCommon(p.fields, 2);
    addPolice(p.fields, 2);
    // Taken before the services are added, so it marks the place between question 27 and question
    // 46: eight common fields and three for the police give 11. Moving this line moves the code
    // cells.
    p.codesAfterField = p.fields.size();
    addUnionServices(p.fields);
    addStabilised(p.fields, 2);
    p.fields.push_back(choice(l1("AnalogaDisposizione62_2"), l1("x2AnalogaDisposizione62"), FieldKind::YesNoNotBound, Q62,
                              "Q62"));
    // A prefix that is not empty is what switches the code cells on when the form loads, saves and
    // prints.
    p.codePrefix = QStringLiteral("x2CodEnte");
    p.codeColumns = 5;
    // On paper the codes come ahead of the first question, although on the form they follow
    // question 27.
    p.codesPrintedAfter = 0;
    p.codeNote = QStringList{QStringLiteral("Inserire in ciascuna cella"), QStringLiteral("il codice di un Comune "),
                             QStringLiteral("che partecipa all'Ente "), QStringLiteral("(Può essere inserito solo"),
                             QStringLiteral("un codice per cella")};
    return p;
}

// Starts with two percentages of its own and then uses the same groups as the union, without the
// services 46 to 56.
Si1aPage mountainCommunities()
{
    Si1aPage p;
    p.title = QStringLiteral("COMUNITA' MONTANE");
    p.templateName = QStringLiteral("piSI_1A_ComunitaMontane.frf");
    p.fields.push_back(percentage(l1("d3PercSupAreaMontana"), l1("x3PercSupAreaMontana"), "1. % di superficie in area montana",
                                  "D1", 100.0));
    p.fields.push_back(percentage(l1("d3PercResidenteAreaMontana"), l1("x3PercResidenteAreaMontana"),
                                  "2. % di popolazione residente in area montana", "D2", 100.0));
    // Version 3 gives the controls the prefix d3 and the keys the prefix x3, like the two fields
    // above.
    addAssociatedCommon(p.fields, 3);
    addPolice(p.fields, 3);
    // Has to follow addPolice() directly, while its three fields are the last ones. With 2 + 8 + 3
    // = 13 fields, index 10 is question 25; after addStabilised() the same expression would hit
    // question 57.
    p.fields[p.fields.size() - 3].heading = QStringLiteral("Numero Unità");
    addStabilised(p.fields, 3);
    p.fields.push_back(choice(l1("AnalogaDisposizione62_3"), l1("x3AnalogaDisposizione62"), FieldKind::YesNoNotBound, Q62,
                              "Q62"));
    // Taken after the last question, so the code cells stand at the end of the form: 13 + 3 + 1 =
    // 17 fields come before them.
    p.codesAfterField = p.fields.size();
    p.codePrefix = QStringLiteral("x3CodEnte");
    p.codeColumns = 1;
    // In print() the codes go in before the field at index 2, that is, after D1 and D2 and ahead
    // of question 3.
    p.codesPrintedAfter = 2;
    p.codeNote = QStringList{QStringLiteral("Inserire in ciascuna riga il codice di un Comune "),
                             QStringLiteral("che partecipa all'Ente "),
                             QStringLiteral("(Può essere inserito solo un codice per riga)")};
    return p;
}

} // namespace

const std::vector<Si1aPage>& si1aPages()
{
    // The order must be that of Si1aFormLogic::Version (0, 1, 2), because print() uses the enum
    // value as the index. The table is built at the first call and never changed, so the field
    // pointers findField() returns remain valid.
    static const std::vector<Si1aPage> pages{municipalities(), unions(), mountainCommunities()};
    return pages;
}

} // namespace forms
