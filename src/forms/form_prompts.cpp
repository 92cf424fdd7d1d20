/*
 * Provides the messages and closing steps that the forms have in common. The flows work through
 * the prompter and, for saving, through a function passed in by the form, so they need to know
 * nothing of its values.
 */
#include "forms/form_prompts.h"

#include "forms/info_checks.h"
#include "store/catalogue.h"

namespace forms {

QString reportContractName()
{
    return QStringLiteral("REGIONI - AUTONOMIE LOCALI");
}

void showProblemList(base::Prompter& prompter, const QString& problems)
{
    if (!problems.isEmpty())
        prompter.message(problemListHeading() + QLatin1Char('\r') + problems, base::Prompter::Icon::Warning);
}

QString siFormsSaveQuestion()
{
    return QStringLiteral("Il dati relativi al contratto integrativo sono stati modificati.\r\rSalvare le modifiche?");
}

bool closeSiForm(base::Prompter& prompter, bool& modified, const std::function<bool()>& save)
{
    if (!modified)
        return true;
    const auto answer =
        askAttention(prompter, siFormsSaveQuestion(), {base::Prompter::Answer::Yes, base::Prompter::Answer::No});
    // The form may close just when the save succeeds; after a failed write it stays open. Clearing
    // modified is left to save().
    if (answer == base::Prompter::Answer::Yes)
        return save();
    // Dropping the changes means clearing the flag; the values the form holds are not touched
    // here.
    modified = false;
    return true;
}

base::Prompter::Answer askAttention(base::Prompter& prompter, const QString& text,
                                    QList<base::Prompter::Answer> buttons)
{
    // Yes is passed whatever the buttons are, so a caller's list should contain it.
    return prompter.ask(QStringLiteral("Attenzione"), text, base::Prompter::Icon::Question, buttons,
                        base::Prompter::Answer::Yes);
}

QString prepareCodeList(base::Prompter& prompter, const base::ProgramFolder& folder)
{
    prompter.message(QStringLiteral("NB: Nel file che si sta aprendo i codici \rda considerare sono quelli col fondo giallo"));
    return folder.path(QStringLiteral("ListaIstituzioni.xlsx"));
}

void openCodeList(base::Prompter& prompter, const base::ProgramFolder& folder, base::DesktopOpener& opener)
{
    base::openDocument(opener, prompter, prepareCodeList(prompter, folder));
}

HelpTopic helpTopic(const base::ProgramFolder& folder, const QString& formName)
{
    return {folder.path(QStringLiteral("NORMATIVA.hlp")), store::catalogue::helpContext(formName)};
}

} // namespace forms
