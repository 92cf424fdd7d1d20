/*
 * Runs the general form on the entity: its texts, two choices, numbered questions and ticked table
 * rows. Two static tables describe the text fields and questions, and open() and storeValues()
 * walk the same tables, so a field added there is both loaded and stored. Edits live in m_values
 * and m_rows until save() copies them to the survey state and writes the file. The checks and the
 * report read the state, not the edits, which is why print() and close() first ask about unsaved
 * changes.
 */
#include "forms/general_form_logic.h"

#include "base/error.h"
#include "forms/info_checks.h"
#include "store/entity_settings.h"
#include "store/global.h"

namespace forms {

namespace {

const QString TIPOENTE = QStringLiteral("TIPOENTE");
const QString TIPOENTE_UNIONE = QStringLiteral("TIPOENTE_UNIONE_COMUNI");
const QString BELFIORE = QStringLiteral("BELFIORE");
const QString IGOP = QStringLiteral("IGOP");
const QString SUGG = QStringLiteral("SUGG");
const QString TABCOMP = QStringLiteral("TABCOMP");

QString generalSaveQuestion()
{
    return QStringLiteral("Il Prospetto Informativo è stato modificato.\r\rSalvare le modifiche?");
}

std::vector<GeneralFormLogic::TextField> buildTextFields()
{
    std::vector<GeneralFormLogic::TextField> f;
    // The length limit is 0 where none applies. A trimmed field loses its outer blanks both when
    // loaded and when stored.
    auto add = [&f](const QString& control, const QString& key, int maxLength, bool required, bool trimmed = false) {
        f.push_back({control, key, maxLength, required, trimmed});
    };
    auto l1 = [](const char* s) { return QString::fromLatin1(s); };

    // Page "ISTITUZIONE".
    add(l1("dente"), l1("ENTE"), 0, true);
    add(l1("dbelfiore"), l1("BELFIORE"), 4, true);
    add(l1("dIGOP"), l1("IGOP"), 5, true);
    add(l1("dpiva"), l1("PIVA"), 11, false);
    add(l1("dcodfis"), l1("CODFIS"), 11, false);
    add(l1("dpreftel"), l1("PREFTEL"), 5, true);
    add(l1("dtel"), l1("TEL"), 10, true);
    add(l1("dpreffax"), l1("PREFFAX"), 5, true);
    add(l1("dfax"), l1("FAX"), 10, true);
    add(l1("demail"), l1("EMAIL"), 50, true);
    add(l1("dvia"), l1("VIA"), 40, true);
    add(l1("dnumciv"), l1("NUMCIV"), 8, true);
    add(l1("dcap"), l1("CAP"), 5, true);
    add(l1("dcitta"), l1("CITTA"), 0, true);
    add(l1("dprov"), l1("PROV"), 0, true);
    add(l1("dIndirizzoWebEnte"), l1("INDIRIZZO_WEB_ENTE"), 200, false);

    // Page "COMPONENTI COLLEGIO": row 1 is the president and is required.
    for (int row = 1; row <= 6; ++row) {
        const QString n = QString::number(row);
        add(l1("dcogn") + n, l1("COGN") + n, 30, row == 1);
        add(l1("dnome") + n, l1("NOME") + n, 30, row == 1);
        // Row 4 takes 30 characters for the address, the other rows 50.
        add(l1("demail") + n, l1("E_MAIL") + n, row == 4 ? 30 : 50, row == 1);
    }

    // Page "RESPONSABILI": person 1 (fax optional), person 2 optional, person 3 required.
    for (int person = 1; person <= 3; ++person) {
        // The keys of the first person carry no digit: RESPCOGN, then RESPCOGN2 and RESPCOGN3.
        const QString n = person == 1 ? QString() : QString::number(person);
        const bool required = person != 2;
        add(l1("drespcogn") + n, l1("RESPCOGN") + n, 30, required, true);
        add(l1("drespnome") + n, l1("RESPNOME") + n, 30, required, true);
        add(l1("dresppreftel") + n, l1("RESPPREFTEL") + n, 5, required);
        add(l1("dresptel") + n, l1("RESPTEL") + n, 10, required);
        add(l1("dresppreffax") + n, l1("RESPPREFFAX") + n, 5, person == 3);
        add(l1("drespfax") + n, l1("RESPFAX") + n, 10, person == 3);
        add(l1("drespemail") + n, l1("RESPEMAIL") + n, 50, required, true);
    }
    return f;
}

std::vector<GeneralFormLogic::Question> buildQuestions()
{
    const std::pair<int, const char*> texts[] = {
        {5, "5 - Indicare il numero di unità di personale utilizzato a qualsiasi titolo (comando, distacco, "
            "convenzione, ecc.) presso l'Ente e dipendente da altre amministrazioni"},
        {6, "6 - Indicare il numero dei contratti di collaborazione coordinata e continuativa"},
        {7, "7 - indicare il numero degli incarichi di studio/ricerca e di consulenza"},
        {8, "8 - Indicare il numero di contratti per prestazioni professionali consistenti nella resa di servizi o "
            "adempimenti obbligatori per legge"},
        {9, "9 - Indicare il totale delle somme trattenute ai dipendenti nell'anno di rilevazione per le assenze "
            "per malattia"},
        {10, "10 - Indicare il numero delle unità tra i presenti al 31.12 di Tab. 1 appartenenti alle categorie "
             "protette (Legge n.68/99)"},
        {31, "31 - Quanti sono i dipendenti al 31.12 in aspettativa per dottorato di ricerca?"},
        {32, "32 - Quante persone sono state impiegate nell'anno (a tempo determinato, con contratto di formazione "
             "e lavoro, interinale, LSU)?"},
        {33, "33 - Indicare il numero delle unità rilevate in tabella 1 tra i beneficiari dei permessi di cui alla "
             "Legge n. 104/92"},
        {34, "34 - Indicare il numero delle unità rilevate in tabella 1 tra i beneficiari del congedo di cui "
             "all'art. 42, c.5 D.Lgs. 151/2001"},
        {35, "35. Unità di personale con qualifica dirigenziale assegnate agli uffici di diretta collaborazione "
             "degli organi politici"},
        {36, "36. Unità di personale non dirigente assegnate agli uffici di diretta collaborazione degli organi "
             "politici"},
        {37, "37. Unità di pers. est. all'istituzione, in posizione di comando, distacco, fuori ruolo, assegnate "
             "agli uffici di diretta collaborazione"},
        {38, "38. Spesa complessivamente sostenuta per il personale con qualifica dirigenziale assegnato agli "
             "uffici di diretta collaborazione"},
        {39, "39. Spesa complessivamente sostenuta per il personale con qualifica non dirigenziale assegnato agli "
             "uffici di diretta collaborazione"},
        {40, "40. Spesa sostenuta per il personale esterno all'amministrazione, in posizione di comando, distacco, "
             "fuori ruolo, assegnato agli uffici di diretta collaborazione"},
    };
    std::vector<GeneralFormLogic::Question> q;
    for (const auto& [n, text] : texts) {
        // The number makes both names, so question 31 is the control dDomanda31 and the key
        // zDOMANDA31. Changing a number here would therefore change which setting is read and
        // written.
        q.push_back({QStringLiteral("dDomanda") + QString::number(n), QStringLiteral("zDOMANDA") + QString::number(n),
                     n, n >= 5 && n <= 8, QString::fromUtf8(text)});
    }
    return q;
}

// Accepts exactly "0" and "1"; an empty text, "-1" or "01" all read as no choice. That -1 makes
// open() start the form as modified and makes close() refuse.
int populationClassShown(const QString& stored)
{
    if (stored == u"0")
        return 0;
    if (stored == u"1")
        return 1;
    return -1;
}

int entityKindShown(const QString& stored)
{
    if (stored == u"1")
        return 1;
    if (stored == u"2")
        return 2;
    // Unlike the population class, an unknown text falls back to the first item, so this choice is
    // never without a value after open().
    return 0;
}

} // namespace

GeneralFormLogic::GeneralFormLogic(store::SurveyState& state, const base::ProgramFolder& folder,
                                   base::Prompter& prompter, InstitutionLookup& institutions,
                                   std::function<QString()> entityCode)
    : m_state(state)
    , m_folder(folder)
    , m_prompter(prompter)
    , m_institutions(institutions)
    , m_entityCode(std::move(entityCode))
{
}

const std::vector<GeneralFormLogic::TextField>& GeneralFormLogic::textFields()
{
    // Built on the first call and kept until the program ends, so the pointers that textField()
    // returns into it stay valid.
    static const std::vector<TextField> fields = buildTextFields();
    return fields;
}

const std::vector<GeneralFormLogic::Question>& GeneralFormLogic::questions()
{
    static const std::vector<Question> all = buildQuestions();
    return all;
}

const GeneralFormLogic::TextField* GeneralFormLogic::textField(const QString& key)
{
    for (const TextField& f : textFields()) {
        if (f.key == key)
            return &f;
    }
    // Keys edited outside the table, such as SUGG, give null too, so callers must test the result.
    return nullptr;
}

void GeneralFormLogic::open()
{
    // Starts from empty values, so that nothing typed during an earlier opening remains.
    m_values = FormValues();
    for (const TextField& f : textFields()) {
        const QString text = m_state.text(f.key);
        // The result of the setter is ignored: loading a text, or trimming it on the way in, does
        // not count as a change by the user.
        m_values.setText(f.key, f.trimmed ? text.trimmed() : text);
    }
    // The notes are not in the table of text fields and are loaded, and later stored, on their
    // own.
    m_values.setText(SUGG, m_state.text(SUGG));
    m_values.setChoice(TIPOENTE, populationClassShown(m_state.text(TIPOENTE)));
    m_values.setChoice(TIPOENTE_UNIONE, entityKindShown(m_state.text(TIPOENTE_UNIONE)));
    for (const Question& q : questions())
        m_values.setNumber(q.key, m_state.integer(q.key));

    m_rows = TabcompRows::fromTabcomp(m_state.text(TABCOMP));
    // A new entity has no population class yet: it starts as modified so that it is saved.
    m_modified = m_values.choice(TIPOENTE) == -1;
}

void GeneralFormLogic::setText(const QString& key, const QString& text)
{
    // The setter must stand left of the ||. With m_modified first, a form already modified would
    // skip the call and lose the new text. The same holds for setChoice() and setNumber().
    m_modified = m_values.setText(key, text) || m_modified;
}

void GeneralFormLogic::setChoice(const QString& key, int index)
{
    m_modified = m_values.setChoice(key, index) || m_modified;
}

void GeneralFormLogic::setNumber(const QString& key, double value)
{
    m_modified = m_values.setNumber(key, value) || m_modified;
}

void GeneralFormLogic::setTableRow(int row, bool ticked)
{
    // The range is tested before the index is used, since a negative row would become a huge one
    // in the cast. A tick that changes nothing leaves the form unmodified.
    if (row < 0 || row >= TabcompRows::ROW_COUNT || m_rows[std::size_t(row)] == ticked)
        return;
    m_rows[std::size_t(row)] = ticked;
    m_modified = true;
}

// Derives the IGOP code from the cadastral code in the form. A match fills the field, no match
// empties it with a message, and a failed lookup leaves it alone.
void GeneralFormLogic::belfioreLeft()
{
    const QString belfiore = m_values.text(BELFIORE);
    // This one value goes into the survey state at once, without waiting for storeValues().
    m_state.setText(BELFIORE, belfiore);

    std::optional<QString> code;
    try {
        // An empty code is not looked up; it leaves code unset and is treated below like one that
        // was not found.
        if (!belfiore.isEmpty())
            code = m_institutions.codeForCadastral(belfiore);
    } catch (const base::Error& e) {
        m_prompter.message(e.userText(), base::Prompter::Icon::Error);
        // Returns before the field is touched: an error while reading says nothing about whether
        // the code is valid, so the present IGOP code is kept.
        return;
    }
    if (code) {
        setText(IGOP, *code);
        return;
    }
    m_prompter.message(QStringLiteral("Codice Belfiore ") + belfiore +
                       QStringLiteral(" dell'Ente non valido. Inserire manualmente il codice IGOP."));
    // The old IGOP code would belong to another cadastral code, so it is emptied, which also marks
    // the form as modified if there was one.
    setText(IGOP, QString());
}

void GeneralFormLogic::useCadastralCode(const QString& code)
{
    const TextField* field = textField(BELFIORE);
    // Applies the length limit of the BELFIORE field here, since the code was not typed into the
    // box: with a limit of 4, "a123b" becomes "A123".
    const QString typed = field && field->maxLength > 0 ? code.left(field->maxLength) : code;
    setText(BELFIORE, typed.toUpper());
    // Does the lookup that leaving the field would do, so that the IGOP code follows the new
    // value.
    belfioreLeft();
}

std::optional<QList<store::InstitutionRecord>> GeneralFormLogic::codeList()
{
    try {
        return m_institutions.institutions();
    } catch (const base::Error& e) {
        m_prompter.message(e.userText(), base::Prompter::Icon::Error);
        // No value means that the list could not be read, after the user was told; an empty list
        // is a successful read.
        return std::nullopt;
    }
}

// The reverse of open(): copies the edits into the survey state without writing any file. m_values
// is not changed, so a trimmed field may still show its outer blanks afterwards.
void GeneralFormLogic::storeValues()
{
    const int populationClass = m_values.choice(TIPOENTE);
    // No choice is stored as "-1", which populationClassShown() reads back as no choice.
    m_state.setText(TIPOENTE, QString::number(populationClass < 0 ? -1 : populationClass));
    const int kind = m_values.choice(TIPOENTE_UNIONE);
    m_state.setText(TIPOENTE_UNIONE, QString::number(kind < 0 ? -1 : kind));
    for (const TextField& f : textFields()) {
        const QString text = m_values.text(f.key);
        m_state.setText(f.key, f.trimmed ? text.trimmed() : text);
    }
    for (const Question& q : questions())
        m_state.setInteger(q.key, storedInteger(m_values.number(q.key)));
    // Upper case like every other text of the form, however it was typed.
    m_state.setText(SUGG, store::FlattenLineBreaks(m_values.text(SUGG)).toUpper().left(NOTES_MAX_LENGTH));
    m_state.setText(TABCOMP, TabcompRows::toTabcomp(m_rows));
}

bool GeneralFormLogic::save()
{
    {
        base::BusyCursor busy(m_prompter);
        // The file is written from the state, so the edits must be copied first. If the write then
        // fails, the state already holds them, while m_modified stays set and the save is not
        // counted.
        storeValues();
        try {
            store::SaveEntitySettings(m_state, m_folder);
        } catch (const base::Error& e) {
            m_prompter.message(e.userText(), base::Prompter::Icon::Error);
            return false;
        }
    }
    // The check looks at the values just stored. It informs the user only: the save stands and
    // returns true even with problems listed.
    showProblemList(m_prompter, CheckGenerale(m_state));
    m_modified = false;
    ++m_saves;
    return true;
}

Report GeneralFormLogic::print()
{
    // The answer decides whether the edits are saved, not whether the report is made: on No it is
    // still built, from the values in the survey state, and the form stays modified.
    if (m_modified) {
        const auto answer = askAttention(m_prompter, generalSaveQuestion(),
                                         {base::Prompter::Answer::Yes, base::Prompter::Answer::No});
        if (answer == base::Prompter::Answer::Yes)
            save();
    }

    Report report{QStringLiteral("pi1.frf"), {}};
    ReportVariables& v = report.variables;
    auto text = [this](const char* key) { return m_state.text(QString::fromLatin1(key)); };
    auto set = [&v](const char* name, const QString& value) { v.set(QString::fromLatin1(name), value); };
    const QString dot = QStringLiteral(".");

    set("NOME_CONTRATTO", reportContractName());
    set("ENTE", QStringLiteral("Cod.Ente: ") + m_entityCode() + QStringLiteral(" - ") + text("ENTE"));
    set("PIVA", text("PIVA"));
    set("CODFIS", text("CODFIS"));
    set("TELEFONO", text("PREFTEL") + QStringLiteral("-") + text("TEL"));
    set("FAX", text("PREFFAX") + QStringLiteral("-") + text("FAX"));
    set("EMAIL", text("EMAIL"));
    set("VIA", text("VIA"));
    set("NUM_CIVICO", text("NUMCIV"));
    set("CAP", text("CAP"));
    set("CITTA", text("CITTA"));
    set("PROV", text("PROV"));
    // The report names differ from the setting keys: COGN1 is printed as COGNOME1 and E_MAIL1 as
    // EMAIL1.
    for (int row = 1; row <= 6; ++row) {
        const QString n = QString::number(row);
        v.set(QStringLiteral("COGNOME") + n, m_state.text(QStringLiteral("COGN") + n));
        v.set(QStringLiteral("NOME") + n, m_state.text(QStringLiteral("NOME") + n));
        v.set(QStringLiteral("EMAIL") + n, m_state.text(QStringLiteral("E_MAIL") + n));
    }
    for (int person = 1; person <= 3; ++person) {
        const QString key = person == 1 ? QString() : QString::number(person);
        const QString name = person == 1 ? QString() : key;
        auto stateText = [&](const char* base) { return m_state.text(QString::fromLatin1(base) + key); };
        v.set(QStringLiteral("RESPNOME") + name, stateText("RESPNOME"));
        v.set(QStringLiteral("RESPCOGNOME") + name, stateText("RESPCOGN"));
        // Prefix and number are joined with a dot for these persons, while the entity's own
        // numbers above use a hyphen. With both parts empty the dot alone remains.
        v.set(QStringLiteral("RESPTELEFONO") + name, QString(stateText("RESPPREFTEL") + dot + stateText("RESPTEL")));
        v.set(QStringLiteral("RESPFAX") + name, QString(stateText("RESPPREFFAX") + dot + stateText("RESPFAX")));
        // The address is numbered for the first person too: RESPEMAIL1, beside RESPNOME without a
        // digit. The setting key is still RESPEMAIL.
        v.set(QStringLiteral("RESPEMAIL") + QString::number(person), stateText("RESPEMAIL"));
    }
    v.set(QStringLiteral("RB0"), m_state.integer(QStringLiteral("RB0")));
    // Questions 4 and 13 are not in questions(), so this form neither loads nor stores them; their
    // values come straight from the survey state.
    for (int q : {4, 5, 6, 7, 8, 9, 10, 13, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40})
        v.set(QStringLiteral("DOMANDA") + QString::number(q), m_state.integer(QStringLiteral("zDOMANDA") + QString::number(q)));
    set("SUGGERIMENTI", text("SUGG"));
    set("TABCOMP", text("TABCOMP"));
    set("INDIRIZO_WEB", text("INDIRIZZO_WEB_ENTE"));
    return report;
}

bool GeneralFormLogic::close()
{
    // Tested before anything else, so without a population class the form cannot be closed, not
    // even by dropping the changes.
    if (m_values.choice(TIPOENTE) == -1) {
        m_prompter.message(QStringLiteral("Indicare la Classificazione dell' Ente per numero di abitanti"));
        return false;
    }
    if (!m_modified) {
        // Problems in the stored values are shown on the way out but do not keep the form open.
        showProblemList(m_prompter, CheckGenerale(m_state));
        return true;
    }
    const auto answer =
        askAttention(m_prompter, generalSaveQuestion(),
                     {base::Prompter::Answer::Yes, base::Prompter::Answer::No, base::Prompter::Answer::Cancel});
    switch (answer) {
    case base::Prompter::Answer::Yes:
        // No list is shown here because save() shows it; a failed write returns false and keeps
        // the form open.
        return save();
    case base::Prompter::Answer::No:
        // Clears the flag without resetting m_values; the check that follows reads the survey
        // state, not the dropped edits.
        m_modified = false;
        showProblemList(m_prompter, CheckGenerale(m_state));
        return true;
    // Cancel, like any answer other than Yes or No, keeps the form open with its changes still
    // marked as unsaved.
    default:
        showProblemList(m_prompter, CheckGenerale(m_state));
        return false;
    }
}

HelpTopic GeneralFormLogic::help() const
{
    return helpTopic(m_folder, QStringLiteral("pi1"));
}

QString GeneralFormLogic::prepareCodeList()
{
    // The namespace is needed: inside the class the plain name finds this method, which takes no
    // arguments, and hides the shared function. The same applies to openCodeList().
    return forms::prepareCodeList(m_prompter, m_folder);
}

void GeneralFormLogic::openCodeList(base::DesktopOpener& opener)
{
    forms::openCodeList(m_prompter, m_folder, opener);
}

} // namespace forms
