#pragma once

#include <QString>

namespace app {

/// The fixed texts of the application shell that both the logic and the windows use.
/// Every text keeps its exact characters ("\r" included); the windows turn "\r\n" and "\r"
/// into line breaks when they show them.
namespace texts {

int surveyYear();
/// "Conto Annuale - Esercizio " + the survey year.
QString mainWindowCaption();
/// The splash window's heading (lines separated by "\r").
QString splashHeading();
/// The about box's heading (lines separated by "\r").
QString aboutHeading();
QString versionText(); // "Versione 12.05"

QString saveQuestionCaption(); // "Attenzione"
/// The save question for the item shown; empty when the item is not asked about.
QString saveQuestion(int itemCode);

QString closeOpenTableFirst();
QString selectATable();
QString classifyEntityMessage();
QString closeCurrentFormFirst();

/// Why a finding's location opens nothing.
QString tableNotFound(const QString& table);
QString tableFileMissing(const QString& table, const QString& path);
QString cellOutsideTable(const QString& table, int row, int col);
QString locationWithoutForm(const QString& field);
QString fieldNotInForm(const QString& field, const QString& form);
QString blockingErrorsQuestion();
QString inconsistenciesQuestion();
QString warningCaption(); // "Avviso"

QString updatePromptCaption();
QString updatePromptText();
QString updatePromptQuestion();

QString statusCaption(); // first status-bar panel
QString statusEntity(const QString& ente);

/// Information panel.
QString panelHeading();
QString panelSubHeading();
QString panelMail();
QString panelDeadlines();
QString panelVersionNotes();
QString firstCircularLabel();
QString secondCircularLabel();
QString firstCircularFile();
QString secondCircularFile();

QString manualFile();    // "manuale.hlp"
QString normativaFile(); // "NORMATIVA.hlp"

} // namespace texts

} // namespace app
