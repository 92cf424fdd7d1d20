/*
 * Drives the logic behind the general data form without a window, with a scripted prompter for the
 * user and a fake lookup for the institutions. A test fills the survey state, calls open() to load
 * it into the form, edits the form's own values and then saves, closes or prints. Edits stay in
 * the form until a save copies them to the state and to Ente.ini, except the Belfiore code, which
 * goes to the state as soon as its field is left. Answers to questions must be queued before the
 * call that asks them.
 */
#include <gtest/gtest.h>

#include <map>

#include "base/error.h"
#include "forms/general_form_logic.h"
#include "forms/info_checks.h"
#include "forms/report_template.h"
#include "form_fixture.h"
#include "support/recording_opener.h"
#include "support/unwritable_folder.h"

using base::Prompter;
using forms::GeneralFormLogic;

namespace {

/// Institutions by cadastral code, found without regard to letter case.
class FakeInstitutions : public forms::InstitutionLookup
{
public:
    // Keys must be in upper case, since the lookup raises the code it is asked for before
    // searching: "h501" finds "H501", while a key stored as "h501" would never be found.
    std::map<QString, QString> codes;
    QStringList asked;
    bool broken = false;

    // The code is recorded as received, before the fault or the search, so asked also tells when
    // no lookup took place. A missing code gives nullopt and an unavailable archive throws: the
    // form treats the two differently.
    std::optional<QString> codeForCadastral(const QString& belfiore) override
    {
        asked << belfiore;
        if (broken)
            throw base::Error(QStringLiteral("Archivio delle istituzioni non disponibile"));
        const auto it = codes.find(belfiore.toUpper());
        if (it == codes.end())
            return std::nullopt;
        return it->second;
    }
};

class GeneralForm : public ::testing::Test, public formtest::FormFixture
{
protected:
    FakeInstitutions institutions;
    int entityCodeCalls = 0;
    // Declared after institutions and entityCodeCalls, which it uses, so both exist before it and
    // outlive it. The callback supplies the entity code for the print and counts how often it is
    // asked for.
    GeneralFormLogic logic{state, folder.folder(), prompter, institutions, [this] {
                               ++entityCodeCalls;
                               return state.text(QStringLiteral("IGOP"));
                           }};

    // Built from the state at the moment of the call, so a test asks for it after the save or
    // close whose message it compares.
    QString problemList() const { return forms::problemListHeading() + QLatin1Char('\r') + forms::CheckGenerale(state); }
    QString entityFile() const { return file(QStringLiteral("Ente.ini")); }
};

// Closing and printing a modified form ask with the same words.
const QString SAVE_QUESTION = QStringLiteral("Il Prospetto Informativo è stato modificato.\r\rSalvare le modifiche?");

} // namespace

TEST_F(GeneralForm, PopulationClassAndKindOfEntityAsShown)
{
    struct Case
    {
        const char* tipoEnte;
        const char* kind;
        int shownClass;
        int shownKind;
    };
    // The population class is shown for "0" and "1"; the other texts here give -1, even " 1",
    // which is not trimmed. The kind of entity falls back to 0 instead: "2" is kept, while "3",
    // "-1" and the empty text become 0.
    const Case cases[] = {
        {"0", "0", 0, 0}, {"1", "1", 1, 1}, {"2", "2", -1, 2}, {"", "", -1, 0}, {"-1", "-1", -1, 0}, {" 1", "3", -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tipoEnte) + "/" + c.kind);
        setText("TIPOENTE", QString::fromLatin1(c.tipoEnte));
        setText("TIPOENTE_UNIONE_COMUNI", QString::fromLatin1(c.kind));
        // The same form is opened for each case, so open() must reload the values and set the
        // modified mark afresh.
        logic.open();
        EXPECT_EQ(logic.values().choice(QStringLiteral("TIPOENTE")), c.shownClass);
        EXPECT_EQ(logic.values().choice(QStringLiteral("TIPOENTE_UNIONE_COMUNI")), c.shownKind);
        // A new entity (no population class) starts as modified, so that it gets saved.
        EXPECT_EQ(logic.isModified(), c.shownClass == -1);
    }
}

TEST_F(GeneralForm, SavingAtOnceOnAFirstRunWritesTheFullTableString)
{
    logic.open();
    // A missing population class does not stop a save: it is stored as "-1". It is close() that
    // refuses to go on without one.
    ASSERT_TRUE(logic.save());

    EXPECT_EQ(state.text(QStringLiteral("TABCOMP")), QStringLiteral("SSSSSSSSSNSSSSSSNSNNNN"));
    EXPECT_EQ(state.text(QStringLiteral("TIPOENTE")), QStringLiteral("-1"));
    EXPECT_EQ(state.text(QStringLiteral("TIPOENTE_UNIONE_COMUNI")), QStringLiteral("0"));
    EXPECT_TRUE(entityFile().contains(QStringLiteral("TABCOMP=SSSSSSSSSNSSSSSSNSNNNN")));
    EXPECT_FALSE(logic.isModified());
    // The busy indicator must be back at rest after the save, with each start matched by its end.
    EXPECT_EQ(prompter.busyDepth(), 0);
    EXPECT_EQ(messages(), QStringList{problemList()});
}

TEST_F(GeneralForm, SavingCopiesTheEditsWithTheirRules)
{
    setText("TIPOENTE", QStringLiteral("0"));
    logic.open();
    logic.setText(QStringLiteral("ENTE"), QStringLiteral("COMUNE DI PROVA"));
    logic.setText(QStringLiteral("RESPCOGN2"), QStringLiteral("  ROSSI  "));
    logic.setText(QStringLiteral("RESPEMAIL3"), QStringLiteral(" A@B.IT"));
    logic.setText(QStringLiteral("COGN3"), QStringLiteral("  BIANCHI "));
    logic.setText(QStringLiteral("VIA"), QStringLiteral(" VIA ROMA "));
    logic.setChoice(QStringLiteral("TIPOENTE"), 1);
    logic.setChoice(QStringLiteral("TIPOENTE_UNIONE_COMUNI"), 2);
    // The fraction is cut off, not rounded: 12.9 is stored as 12.
    logic.setNumber(QStringLiteral("zDOMANDA6"), 12.9);
    // Each CR and each LF turns into a space, so "\r\n" leaves two after PRIMA and the lone "\n"
    // leaves one after SECONDA. That makes 21 characters before the 1600 x's, 1621 in all, and the
    // stored notes must come out exactly NOTES_MAX_LENGTH long.
    logic.setText(QStringLiteral("SUGG"), QStringLiteral("prima\r\nseconda\nterza\r") + QString(1600, QLatin1Char('x')));
    // Two rows are ticked, but the saved string differs from that of a first run in one place
    // only, the third character from the end.
    logic.setTableRow(3, true);
    logic.setTableRow(11, true);
    ASSERT_TRUE(logic.isModified());
    ASSERT_TRUE(logic.save());

    EXPECT_EQ(state.text(QStringLiteral("ENTE")), QStringLiteral("COMUNE DI PROVA"));
    EXPECT_EQ(state.text(QStringLiteral("RESPCOGN2")), QStringLiteral("ROSSI"));   // contact persons: trimmed
    EXPECT_EQ(state.text(QStringLiteral("RESPEMAIL3")), QStringLiteral("A@B.IT"));
    EXPECT_EQ(state.text(QStringLiteral("COGN3")), QStringLiteral("  BIANCHI ")); // auditors: as typed
    EXPECT_EQ(state.text(QStringLiteral("VIA")), QStringLiteral(" VIA ROMA "));
    EXPECT_EQ(state.text(QStringLiteral("TIPOENTE")), QStringLiteral("1"));
    EXPECT_EQ(state.text(QStringLiteral("TIPOENTE_UNIONE_COMUNI")), QStringLiteral("2"));
    EXPECT_EQ(state.integer(QStringLiteral("zDOMANDA6")), 12);
    const QString notes = state.text(QStringLiteral("SUGG"));
    EXPECT_TRUE(notes.startsWith(QStringLiteral("PRIMA  SECONDA TERZA X"))) << "upper case, as every text";
    EXPECT_EQ(notes.size(), GeneralFormLogic::NOTES_MAX_LENGTH);
    EXPECT_FALSE(notes.contains(QLatin1Char('\n')) || notes.contains(QLatin1Char('\r')));
    // Table 2A ticked; Tabella 10 ticked comes back as "N".
    EXPECT_EQ(state.text(QStringLiteral("TABCOMP")), QStringLiteral("SSSSSSSSSNSSSSSSNSNSNN"));

    // The line breaks on both sides make the match cover a whole line, so a value with spaces
    // around it or "12.9" would not pass.
    EXPECT_TRUE(entityFile().contains(QStringLiteral("\nRESPCOGN2=ROSSI\n")));
    EXPECT_TRUE(entityFile().contains(QStringLiteral("\nzDOMANDA6=12\n")));
}

TEST_F(GeneralForm, ContactPersonsAreShownTrimmedAndHiddenKeysKeepTheirValues)
{
    setText("TIPOENTE", QStringLiteral("1"));
    setText("RESPNOME", QStringLiteral("  MARIO "));
    setText("NOME2", QStringLiteral(" LUCA "));
    // 0 is a telling value here: the print shows -1 for this key when nothing was set, so a save
    // that lost the answer would be noticed.
    setInteger("RB0", 0);
    setInteger("zDOMANDA4", 7);
    setInteger("MINISTERI", 1);
    logic.open();
    EXPECT_EQ(logic.values().text(QStringLiteral("RESPNOME")), QStringLiteral("MARIO"));
    EXPECT_EQ(logic.values().text(QStringLiteral("NOME2")), QStringLiteral(" LUCA "));
    // Trimming "  MARIO " for display does not count as an edit; otherwise merely opening and
    // closing the form would ask to save.
    EXPECT_FALSE(logic.isModified());
    ASSERT_TRUE(logic.save());
    EXPECT_EQ(state.integer(QStringLiteral("RB0")), 0);
    EXPECT_EQ(state.integer(QStringLiteral("zDOMANDA4")), 7);
    EXPECT_EQ(state.integer(QStringLiteral("MINISTERI")), 1);
}

TEST_F(GeneralForm, BelfioreLookUpFillsTheSurveyCode)
{
    institutions.codes[QStringLiteral("H501")] = QStringLiteral("12345");
    setText("TIPOENTE", QStringLiteral("0"));
    logic.open();
    // Typed in lower case on purpose: the lookup still finds H501, while the state keeps the
    // letters as typed.
    logic.setText(QStringLiteral("BELFIORE"), QStringLiteral("h501"));
    logic.belfioreLeft();

    EXPECT_EQ(state.text(QStringLiteral("BELFIORE")), QStringLiteral("h501")); // kept at once, before saving
    EXPECT_EQ(logic.values().text(QStringLiteral("IGOP")), QStringLiteral("12345"));
    EXPECT_TRUE(logic.isModified());
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(GeneralForm, UnknownOrEmptyBelfioreEmptiesTheSurveyCode)
{
    for (const QString& belfiore : {QStringLiteral("Z999"), QString()}) {
        SCOPED_TRACE(belfiore.toStdString());
        // Set again in each round, together with a new open(), because the round before has
        // emptied the survey code in the form.
        setText("IGOP", QStringLiteral("999"));
        setText("TIPOENTE", QStringLiteral("0"));
        logic.open();
        logic.setText(QStringLiteral("BELFIORE"), belfiore);
        logic.belfioreLeft();
        EXPECT_EQ(logic.values().text(QStringLiteral("IGOP")), QString());
        ASSERT_FALSE(messages().isEmpty());
        // Messages pile up over the two rounds, so the last one is compared. With an empty code
        // the text simply has nothing between its two spaces.
        EXPECT_EQ(messages().last(), QStringLiteral("Codice Belfiore ") + belfiore +
                                         QStringLiteral(" dell'Ente non valido. Inserire manualmente il codice IGOP."));
        EXPECT_EQ(state.text(QStringLiteral("BELFIORE")), belfiore);
    }
    EXPECT_EQ(institutions.asked, QStringList{QStringLiteral("Z999")}); // nothing to look up for an empty code
}

TEST_F(GeneralForm, AnUnreadableReferenceDatabaseLeavesTheSurveyCodeAlone)
{
    // A failed lookup is not an unknown code: the error's own text is shown, the invalid code
    // message is not, and the survey code already there is kept.
    institutions.broken = true;
    setText("IGOP", QStringLiteral("777"));
    logic.open();
    logic.setText(QStringLiteral("BELFIORE"), QStringLiteral("A001"));
    logic.belfioreLeft();
    EXPECT_EQ(logic.values().text(QStringLiteral("IGOP")), QStringLiteral("777"));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Archivio delle istituzioni non disponibile")});
}

TEST_F(GeneralForm, ClosingWithoutPopulationClassIsRefused)
{
    logic.open();
    // A new entity counts as modified, yet the missing class is what the user is told about, and
    // nothing is written.
    EXPECT_FALSE(logic.close());
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Indicare la Classificazione dell' Ente per numero di abitanti")});
    EXPECT_FALSE(exists(QStringLiteral("Ente.ini")));
}

TEST_F(GeneralForm, ClosingQuestionOutcomes)
{
    struct Case
    {
        const char* name;
        Prompter::Answer answer;
        bool closes;
        bool saved;
        bool modifiedAfter;
    };
    const Case cases[] = {
        {"yes saves and closes", Prompter::Answer::Yes, true, true, false},
        {"no drops and closes", Prompter::Answer::No, true, false, false},
        {"cancel stays open", Prompter::Answer::Cancel, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own folder, state and prompter, since a saved Ente.ini or a stored
        // CODFIS would carry over to the next. They are declared before the form, which works on
        // them until the end of the round.
        formtest::FormFixture f;
        FakeInstitutions none;
        f.setText("TIPOENTE", QStringLiteral("0"));
        GeneralFormLogic form(f.state, f.folder.folder(), f.prompter, none, [] { return QString(); });
        form.open();
        form.setText(QStringLiteral("CODFIS"), QStringLiteral("01234567890"));
        f.prompter.queueAnswer(c.answer);

        EXPECT_EQ(form.close(), c.closes);
        EXPECT_EQ(form.isModified(), c.modifiedAfter);
        EXPECT_EQ(f.exists(QStringLiteral("Ente.ini")), c.saved);
        // With No and Cancel the state never receives the edit. The two differ in the form: No
        // clears the modified mark, Cancel keeps the edit for further work.
        EXPECT_EQ(f.state.text(QStringLiteral("CODFIS")), c.saved ? QStringLiteral("01234567890") : QString());
        // At least the question and the problem list are shown, even when the user cancels.
        ASSERT_GE(f.prompter.shown().size(), 2u);
        EXPECT_EQ(f.prompter.shown()[0].caption, QStringLiteral("Attenzione"));
        EXPECT_EQ(f.prompter.shown()[0].text, SAVE_QUESTION);
        EXPECT_EQ(f.prompter.shown()[0].icon, Prompter::Icon::Question);
        // Every outcome shows the problem list of the stored state.
        EXPECT_EQ(f.messages().last(), forms::problemListHeading() + QLatin1Char('\r') + forms::CheckGenerale(f.state));
    }
}

TEST_F(GeneralForm, ClosingUnmodifiedShowsTheProblemListAndCloses)
{
    setText("TIPOENTE", QStringLiteral("1"));
    logic.open();
    // No answer is queued, because an unmodified form closes without a question.
    EXPECT_TRUE(logic.close());
    EXPECT_EQ(messages(), QStringList{problemList()});
}

TEST_F(GeneralForm, PrintAsksToSaveAndFillsTheVariablesFromTheSurveyState)
{
    setText("TIPOENTE", QStringLiteral("0"));
    setText("ENTE", QStringLiteral("COMUNE DI PROVA"));
    setText("IGOP", QStringLiteral("4321"));
    setText("PREFTEL", QStringLiteral("06"));
    setText("TEL", QStringLiteral("123456"));
    setText("RESPPREFTEL2", QStringLiteral("02"));
    setText("RESPTEL2", QStringLiteral("987"));
    setText("INDIRIZZO_WEB_ENTE", QStringLiteral("WWW.PROVA.IT"));
    setInteger("zDOMANDA13", 3);
    logic.open();
    logic.setText(QStringLiteral("ENTE"), QStringLiteral("NON SALVATO"));
    // No here means printing without saving: the report takes the stored values, and the edit
    // stays in the form, still modified. On closing, the same answer drops the edit.
    prompter.queueAnswer(Prompter::Answer::No);

    const forms::Report report = logic.print();
    EXPECT_EQ(prompter.shown().at(0).text, SAVE_QUESTION);
    EXPECT_EQ(report.templateName, QStringLiteral("pi1.frf"));
    // Tells a variable that was never set ("<unset>") from one set to an empty text, as RESPEMAIL1
    // must be.
    auto text = [&](const char* name) {
        const auto v = report.variables.value(QString::fromLatin1(name));
        return v ? forms::ReportVariables::displayText(*v) : QStringLiteral("<unset>");
    };
    EXPECT_EQ(text("ENTE"), QStringLiteral("Cod.Ente: 4321 - COMUNE DI PROVA")); // the unsaved edit is not printed
    EXPECT_EQ(text("NOME_CONTRATTO"), QStringLiteral("REGIONI - AUTONOMIE LOCALI"));
    // The entity's numbers are joined with a hyphen and those of the contact persons with a dot.
    // The separator stays when both parts are empty, hence "-" for FAX and "." for RESPTELEFONO.
    EXPECT_EQ(text("TELEFONO"), QStringLiteral("06-123456"));
    EXPECT_EQ(text("FAX"), QStringLiteral("-"));
    EXPECT_EQ(text("RESPTELEFONO2"), QStringLiteral("02.987"));
    EXPECT_EQ(text("RESPTELEFONO"), QStringLiteral("."));
    EXPECT_EQ(text("DOMANDA13"), QStringLiteral("3"));
    EXPECT_EQ(text("RB0"), QStringLiteral("-1"));
    EXPECT_EQ(text("INDIRIZO_WEB"), QStringLiteral("WWW.PROVA.IT"));
    // The test stores nothing under TABCOMP, and the print then shows only S's, unlike the string
    // with N's that a first save composes.
    EXPECT_EQ(text("TABCOMP"), QStringLiteral("SSSSSSSSSSSSSSSSSS"));
    EXPECT_EQ(text("RESPEMAIL1"), QString());
    EXPECT_EQ(entityCodeCalls, 1);
    EXPECT_TRUE(logic.isModified());
}

TEST_F(GeneralForm, PrintWithYesSavesFirst)
{
    setText("TIPOENTE", QStringLiteral("0"));
    logic.open();
    logic.setText(QStringLiteral("ENTE"), QStringLiteral("SALVATO"));
    prompter.queueAnswer(Prompter::Answer::Yes);
    const forms::Report report = logic.print();
    EXPECT_FALSE(logic.isModified());
    EXPECT_TRUE(entityFile().contains(QStringLiteral("ENTE=SALVATO")));
    // The survey code is empty, so two spaces are left before the hyphen. The name is the edited
    // one because the save came before the variables were filled.
    EXPECT_EQ(forms::ReportVariables::displayText(*report.variables.value(QStringLiteral("ENTE"))),
              QStringLiteral("Cod.Ente:  - SALVATO"));
}

TEST_F(GeneralForm, EveryPlaceholderOfTheShippedTemplateIsAVariableOfThePrint)
{
    folder.copyShipped(QStringLiteral("pi1.frf"));
    logic.open();
    // Needed because the form, opened without a population class, starts as modified and print()
    // asks about saving.
    prompter.queueAnswer(Prompter::Answer::No);
    const forms::Report report = logic.print();
    const auto layout = forms::ReportTemplate::load(folder.folder(), QStringLiteral("pi1.frf"));
    ASSERT_TRUE(layout.has_value());
    // Checked in one direction only: each placeholder needs a variable, but the report may carry
    // variables that the template does not use.
    const QStringList names = report.variables.names();
    for (const QString& name : layout->variableNames())
        EXPECT_TRUE(names.contains(name)) << name.toStdString();
    EXPECT_TRUE(forms::renderReport(folder.folder(), report).contains(QStringLiteral("REGIONI - AUTONOMIE LOCALI")));
    // The answers the form carries without showing them are printed too.
    for (const char* name : {"RB0", "DOMANDA4", "DOMANDA13"})
        EXPECT_TRUE(layout->variableNames().contains(QString::fromLatin1(name))) << name;
}

TEST_F(GeneralForm, AFailedWriteKeepsTheFormModified)
{
    setText("TIPOENTE", QStringLiteral("0"));
    logic.open();
    logic.setText(QStringLiteral("ENTE"), QStringLiteral("X"));
    // The whole text, path included, is fixed before the folder is made unwritable. It has to be
    // the only message, so a failed save shows no problem list after it.
    const QString expected = QStringLiteral("Impossibile salvare il file ") +
                             folder.path(QStringLiteral("Ente.ini")) + QStringLiteral(": accesso negato");
    const bool refused = testsupport::runWithUnwritableFolder(folder.folder().dir(), [&] {
        const bool saved = logic.save();
        // The conditions are joined into one result because the helper hands back a single bool:
        // save() returns false, the edit is still marked as unsaved, the error is told once and
        // the busy indicator is at rest.
        return !saved && logic.isModified() && messages() == QStringList{expected} && prompter.busyDepth() == 0;
    });
    EXPECT_TRUE(refused);
}

TEST_F(GeneralForm, HelpAndCodeList)
{
    // Neither the help topic nor the code list needs the form to be open.
    const forms::HelpTopic topic = logic.help();
    EXPECT_EQ(topic.file, folder.path(QStringLiteral("NORMATIVA.hlp")));
    EXPECT_EQ(topic.context, 2);
    // Only gives the path and shows the notice about the yellow codes; handing the file to a
    // program is left to openCodeList().
    EXPECT_EQ(logic.prepareCodeList(), folder.path(QStringLiteral("ListaIstituzioni.xlsx")));
    EXPECT_EQ(messages(), QStringList{QStringLiteral(
                              "NB: Nel file che si sta aprendo i codici \rda considerare sono quelli col fondo giallo")});
}

TEST_F(GeneralForm, ACodeListThatNoProgramOpensIsToldNotTakenForOpened)
{
    const QString notice =
        QStringLiteral("NB: Nel file che si sta aprendo i codici \rda considerare sono quelli col fondo giallo");
    for (const bool opens : {true, false}) {
        SCOPED_TRACE(opens);
        // Starts each round with no messages. The form works on this same prompter object, so it
        // is emptied in place and the form goes on using it.
        prompter = {};
        testsupport::RecordingOpener opener(opens);

        logic.openCodeList(opener);

        EXPECT_EQ(opener.paths, QStringList{folder.path(QStringLiteral("ListaIstituzioni.xlsx"))});
        // The notice comes before the attempt to open, so it is shown in both rounds. A refusal
        // adds a second message after it and does not replace it.
        QStringList expected{notice};
        if (!opens)
            expected << QStringLiteral("Impossibile aprire il file ListaIstituzioni.xlsx con il programma predefinito "
                                       "del sistema.");
        EXPECT_EQ(messages(), expected);
        EXPECT_EQ(prompter.busyDepth(), 0);
    }
}
