#pragma once

#include <functional>

#include <QString>

#include "base/desktop_opener.h"
#include "base/program_folder.h"
#include "base/prompter.h"

namespace forms {

/// Texts and small flows that the four forms share.

/// The contract name every report of the forms carries.
QString reportContractName();

/// Shows the problems of a check, under their heading, when there are any.
void showProblemList(base::Prompter& prompter, const QString& problems);

/// The closing question of the S.I. forms (Yes / No).
QString siFormsSaveQuestion();

/// The close of an S.I. form: with unsaved changes, siFormsSaveQuestion() (Yes runs
/// `save`, No drops the changes). Returns whether the form may close.
bool closeSiForm(base::Prompter& prompter, bool& modified, const std::function<bool()>& save);

/// Asks a question with the caption "Attenzione" and the question icon.
base::Prompter::Answer askAttention(base::Prompter& prompter, const QString& text,
                                    QList<base::Prompter::Answer> buttons);

/// "Visualizza Lista Codici": tells which codes count, then gives the path of the code
/// list "ListaIstituzioni.xlsx" of the program folder, for the desktop to open.
QString prepareCodeList(base::Prompter& prompter, const base::ProgramFolder& folder);
/// prepareCodeList(), then opens the list with the desktop's default program; says so
/// when no program opens it.
void openCodeList(base::Prompter& prompter, const base::ProgramFolder& folder, base::DesktopOpener& opener);

/// The help file of the forms' guidance, with its topic for a form ("pi1").
struct HelpTopic
{
    QString file;
    int context = 0;
};
HelpTopic helpTopic(const base::ProgramFolder& folder, const QString& formName);

} // namespace forms
