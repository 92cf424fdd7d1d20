// The key lists of Ente.ini and SI2.ini, in the order in which the program writes them.

#include "store/survey_state.h"

namespace store {

namespace {

// Appends key definitions for one settings file to a vector shared with the other file's list. The
// order of the calls is the order of the keys in the file, and section() applies to the keys added
// after it until it is called again.
class KeyList
{
public:
    // `out` is kept by reference, so the vector must live as long as this list.
    KeyList(SettingsFile file, std::vector<KeyDef>& out)
        : m_file(file)
        , m_out(out)
    {
    }

    void section(const char* name) { m_section = QString::fromLatin1(name); }

    void add(const QString& name, ValueType type, Value defaultValue)
    {
        m_out.push_back({m_file, m_section, name, type, std::move(defaultValue)});
    }
    // In these helpers the C++ type of the default fixes which alternative of Value the key holds.
    // It has to match the ValueType, because SurveyState reads with std::get: a Float key with
    // default 0 instead of 0.0 would hold an int, and number() would throw.
    void text(const char* name, const char* def = "") { add(QString::fromLatin1(name), ValueType::Text, QString::fromLatin1(def)); }
    void integer(const QString& name, int def) { add(name, ValueType::Integer, def); }
    void integer(const char* name, int def) { integer(QString::fromLatin1(name), def); }
    void decimal(const char* name) { add(QString::fromLatin1(name), ValueType::Float, 0.0); }
    // Held as an int like an Integer key; only the writing differs, which goes through the decimal
    // formatter.
    void wholeViaFloat(const QString& name, int def) { add(name, ValueType::WholeViaFloat, def); }
    void flag(const char* name, bool def) { add(QString::fromLatin1(name), ValueType::Boolean, def); }
    void date(const char* name) { add(QString::fromLatin1(name), ValueType::Date, QDate()); }

    void integers(std::initializer_list<const char*> names, int def)
    {
        for (const char* n : names)
            integer(n, def);
    }
    void texts(std::initializer_list<const char*> names)
    {
        for (const char* n : names)
            text(n);
    }
    void decimals(std::initializer_list<const char*> names)
    {
        for (const char* n : names)
            decimal(n);
    }
    /// prefix + first .. prefix + last
    void numberedIntegers(const char* prefix, int first, int last, int def)
    {
        // Both ends are included, so 31 to 40 gives ten keys.
        for (int i = first; i <= last; ++i)
            integer(QString::fromLatin1(prefix) + QString::number(i), def);
    }
    void numberedTexts(const char* prefix, int first, int last)
    {
        for (int i = first; i <= last; ++i)
            add(QString::fromLatin1(prefix) + QString::number(i), ValueType::Text, QString());
    }

private:
    SettingsFile m_file;
    std::vector<KeyDef>& m_out;
    QString m_section;
};

// Adds the keys of Ente.ini. Lookup goes by name alone, without section or file, so a name may
// occur only once over both files, even with letter case ignored; of two equal names only the
// later would be found.
void addEntityKeys(std::vector<KeyDef>& out)
{
    KeyList k(SettingsFile::Entity, out);

    k.section("REGISTRAZIONE");
    k.text("INTERNALVERSION", "KO");

    k.section("LOGIN");
    k.text("PASSWORD");
    k.date("LAST_PASSWORD_CHANGE");
    k.date("LAST_LOGIN");
    k.text("CONSERVA_PASSWORD");

    k.section("ENTEINI");
    // The suffixes are strings rather than numbers because of "803bis".
    for (const char* suffix : {"301", "402", "502", "504", "703", "704", "706", "802", "803", "803bis", "807",
                               "808", "809", "903", "1001", "1101", "1102"}) {
        k.add(QStringLiteral("MOD_TABELLE_") + QString::fromLatin1(suffix), ValueType::Text, QStringLiteral("N"));
    }
    k.texts({"ENTE", "PIVA", "CODFIS", "TEL", "FAX", "PREFTEL", "PREFFAX", "EMAIL", "VIA", "NUMCIV", "CAP",
             "CITTA", "PROV", "BELFIORE", "IGOP", "INDIRIZZO_WEB_ENTE", "TIPOENTE"});
    k.text("TIPOENTE_UNIONE_COMUNI", "0");
    // The number is the outer loop, so the keys are written as COGN1, NOME1, E_MAIL1, COGN2 and so
    // on. Swapping the loops would put the six COGN keys first.
    for (int i = 1; i <= 6; ++i) {
        for (const char* base : {"COGN", "NOME", "E_MAIL"})
            k.add(QString::fromLatin1(base) + QString::number(i), ValueType::Text, QString());
    }
    // The first group carries no number: RESPNOME is followed later by RESPNOME2 and RESPNOME3,
    // and there is no RESPNOME1.
    for (const char* suffix : {"", "2", "3"}) {
        for (const char* base : {"RESPNOME", "RESPCOGN", "RESPTEL", "RESPFAX", "RESPPREFTEL", "RESPPREFFAX",
                                 "RESPEMAIL"})
            k.add(QString::fromLatin1(base) + QString::fromLatin1(suffix), ValueType::Text, QString());
    }
    // With -1 as default, a missing or unreadable entry stays distinct from a stored 0.
    k.integer("RB0", -1);
    // The numbers have gaps (11 and 12 are not keys), so they are listed one by one.
    for (int q : {4, 5, 6, 7, 8, 9, 10, 13})
        k.integer(QStringLiteral("zDOMANDA") + QString::number(q), 0);
    k.numberedIntegers("zDOMANDA", 31, 40, 0);
    k.text("SUGG");
    // This default is shorter than TABCOMP_LENGTH. Positions past its end count as "N", and
    // fullTabcomp adds them when the full length is needed.
    k.text("TABCOMP", "SSSSSSSSSSSSSSSSSS");
    k.integers({"MINISTERI", "CD", "CP", "ENTI", "REGIONI", "AZIENDE", "SSN", "SCUOLA", "UNIVERSITA", "RICERCA",
                "CORPI", "FA", "COTURIS", "COMONTA", "COMARIN", "COAGRIC", "COCOLLA", "COINTER"},
               -1);

    k.section("IMPORT SETTINGS");
    k.flag("FILLZERO", true);
    k.flag("NOTZERO", false);
    k.flag("OVERWRITE", false);
    // The doubled backslash stands for one in the value; a single one would turn `\t` into a tab.
    k.text("FILENAME", "A:\\t_cann01.txt");

    k.section("AUTOMATIC CARRY");
    for (const char* name : {"CALCT1A", "CALCT8A", "CALCT9A", "CALCT9B"})
        k.flag(name, true);

    k.section("SPOT");
    k.date("DATE");
}

// Adds the keys of SI2.ini. They share the one section INFO, so the forms are told apart only by
// their key names.
void addContractKeys(std::vector<KeyDef>& out)
{
    KeyList k(SettingsFile::Contract, out);
    k.section("INFO");

    // The Data... keys here and below are Text, not Date: their content is kept as it stands and
    // never parsed as a date.
    k.texts({"SICI_NoteDIRIGENTE", "SICI_DataContrIntegrDIRIGENTE", "SICI_NoteNonDIRIGENTE",
             "SICI_DataContrIntegrNonDIRIGENTE"});

    // Integrative contract, managers.
    k.numberedIntegers("xNumPosEc", 1, 4, 0);
    k.numberedIntegers("xImpPosEc", 1, 4, 0);
    k.texts({"xDataCertPositivaDIRIGENTE", "xDataInVigoreDIRIGENTE"});
    k.integers({"xDomanda1", "xDomanda2", "xDomanda3"}, 0);
    k.decimals({"xDomanda4", "xDomanda9", "xDomanda10", "xDomanda11"});
    k.integers({"xDomanda13", "xDomanda14", "xDomanda15", "xDomanda18", "xDomanda19", "xDomanda20", "xDomanda21"},
               2);
    // Kept apart from the earlier list with default 0: joining the two would write xDomanda25
    // ahead of xDomanda13.
    k.integers({"xDomanda25", "xDomanda26", "xDomanda27"}, 0);
    k.integers({"xDomanda29", "xDomanda30_31", "xDomanda38", "xDomanda39_40"}, 2);

    // Integrative contract, non-managers.
    k.texts({"yDataCertPositivaNonDIRIGENTE", "yDataInVigoreNonDIRIGENTE"});
    k.numberedIntegers("yNumPosEc", 1, 4, 0);
    k.numberedIntegers("yImpPosEc", 1, 4, 0);
    k.integers({"yDomanda1", "yDomanda2", "yDomanda3"}, 0);
    k.decimal("yDomanda4");
    // Starts at 5 because yDomanda4 is a decimal key, added just before.
    k.numberedIntegers("yDomanda", 5, 8, 0);
    // The numbers do not rise steadily: 93 and 94 come before 43, and 13 only after 92. Sorting
    // them would change the order of the written file.
    k.integers({"yDomanda9", "yDomanda10", "yDomanda11", "yDomanda93", "yDomanda94", "yDomanda43"}, 0);
    k.integers({"yDomanda51", "yDomanda52"}, 2);
    k.integers({"yDomanda61", "yDomanda64", "yDomanda67", "yDomanda70", "yDomanda73", "yDomanda86", "yDomanda87",
                "yDomanda91", "yDomanda92"},
               0);
    k.integers({"yDomanda13", "yDomanda14", "yDomanda15", "yDomanda16", "yDomanda29", "yDomanda30_31"}, 2);
    k.decimals({"yDomanda65", "yDomanda68", "yDomanda71", "yDomanda74"});

    // S.I. 1 CoCoCo.
    k.numberedIntegers("zCoCoCo", 1, 12, 0);

    // S.I. 1A: x1 municipalities, x2 unions of municipalities, x3 mountain communities.
    k.decimals({"x1PercSpesaPersonale", "x2PercSpesaPersonale", "x3PercSpesaPersonale", "x3PercSupAreaMontana",
                "x3PercResidenteAreaMontana"});
    k.integers({"x1UnioneDiComuni", "x1PianoRazionalizzazione", "x1PianoTriennale", "x1PianoAnnualeAssunzione",
                "x1DirigenteGenerale", "x1DecretoLegge", "x1ConvenzioneAltriEnti", "x1ServizioDisciplinare",
                "x1NumeInOutMobPubPriv", "x1NumeStagionaleProgetto", "x1PattoStabilita", "x1PattoRispettato1",
                "x1RispettoFinanziaria", "x1PattoRispettato2", "x1NDirigenti", "x1NCatC", "x1NCatD",
                "x1FunzioniFondamentali", "x1FunzioniConvenzioni", "x1FunzioniUnioneComuni",
                "x1LSU_Stabilizzati_A", "x1LSU_Stabilizzati_B", "x1LSU_Stabilizzati_C", "x1EquilibrioSaldi",
                "x1AnalogaDisposizione61", "x1AssTempDet", "x1NumIncarichi"},
               0);
    // Separate from the list above because its default is 2, not 0. The x2 and x3 keys of the same
    // name default to 0 and stand at the end of the section.
    k.integer("x1AnalogaDisposizione62", 2);
    k.integers({"x2SedeAutonoma", "x2PianoRazionalizzazione", "x2PianoTriennale", "x2PianoAnnualeAssunzione",
                "x2RilevazionePresenze", "x2ServizioDisciplinare", "x2NumeInOutMobPubPriv", "x2PattoRispettato2",
                "x2NDirigenti", "x2NCatC", "x2NCatD", "x2FunzioniFondamentali", "x2FunzioniConvenzioni",
                "x2FunzioniUnioneComuni", "x2LSU_Stabilizzati_A", "x2LSU_Stabilizzati_B",
                "x2LSU_Stabilizzati_C"},
               0);
    k.numberedTexts("x2CodEnte", 1, 50);
    // Eleven keys, x2Opt46 to x2Opt56. The agreement keys below use x2Opt35 to x2Opt45, so the two
    // ranges must not grow into each other.
    for (int i = 46; i <= 56; ++i)
        k.wholeViaFloat(QStringLiteral("x2Opt") + QString::number(i), 2);
    k.integers({"x3SedeAutonoma", "x3PianoRazionalizzazione", "x3PianoTriennale", "x3PianoAnnualeAssunzione",
                "x3RilevazionePresenze", "x3ServizioDisciplinare", "x3NumeInOutMobPubPriv", "x3PattoRispettato2",
                "x3NDirigenti", "x3NCatC", "x3NCatD", "x3FunzioniFondamentali", "x3FunzioniConvenzioni",
                "x3FunzioniUnioneComuni", "x3LSU_Stabilizzati_A", "x3LSU_Stabilizzati_B",
                "x3LSU_Stabilizzati_C"},
               0);
    k.numberedTexts("x3CodEnte", 1, 50);

    // S.I. 1A CONV: one group of keys per agreement, prefixes x1 to x5.
    for (int n = 1; n <= 5; ++n)
        k.integer(QStringLiteral("x%1ConvenzioneStipulata").arg(n), 2);
    // A loop of its own, so that the five CodiceEnteCapofila keys follow the five
    // ConvenzioneStipulata keys instead of alternating with them.
    for (int n = 1; n <= 5; ++n)
        k.add(QStringLiteral("x%1CodiceEnteCapofila").arg(n), ValueType::Text, QString());
    // Gives 5 × 11 = 55 keys, one prefix after the other: x1Opt35 to x1Opt45, then x2Opt35 and so
    // on.
    for (int n = 1; n <= 5; ++n) {
        for (int q = 35; q <= 45; ++q)
            k.wholeViaFloat(QStringLiteral("x%1Opt%2").arg(n).arg(q), 2);
    }

    // Question 62 of the union and mountain-community versions of S.I. 1A, kept under keys
    // of this program's own so that the answers survive a restart (docs/settings-keys.md).
    k.integers({"x2AnalogaDisposizione62", "x3AnalogaDisposizione62"}, 0);
}

} // namespace

// Built once, at the first call, and never changed afterwards. SurveyState depends on this: it
// uses a key's position as the index of its value and works that position out from the KeyDef's
// address, so the vector must not grow or move later.
const std::vector<KeyDef>& SurveyState::keys()
{
    static const std::vector<KeyDef> all = [] {
        std::vector<KeyDef> v;
        addEntityKeys(v);
        addContractKeys(v);
        return v;
    }();
    return all;
}

} // namespace store
