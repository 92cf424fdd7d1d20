#pragma once

#include <QString>

namespace tables::texts {

/// The table window's own messages, exactly as the user sees them ("\r" is a line break).

QString attentionCaption();
QString informationCaption();

// Refusals at the start of an edit.
QString tab12IisRefused();
QString tab18UnionColumnRefused();

// Refusals at the end of an edit.
QString onlyWholeValues();
QString notAbove100();
QString onlyPositiveValues();
QString onlyNumbers();
/// A number the cell's transmission field cannot hold; names the largest one it holds.
QString tooLargeForTransmission(const QString &largest);
QString siciWholeNumber();
QString siciFlag();
QString siciDate();
QString siciPercent();
QString lockedCell();

// Cursor guards.
QString tab19ContractCodeByButton();

// Saving and closing.
/// Added to the reason a table could not be read: how to get it back.
QString damagedTableRemedy();
QString saveFailed();
QString backupFolderFailed(const QString &folder);
QString saveQuestion();
QString chartNotAvailable();

// Closing checks and carries.
QString establishmentWarning();
QString tab18NotesWarning();
QString tabRicNotesWarning();
QString tab15CloseQuestion();
QString tab1StaffingQuestion();
/// The disagreements of Table 2 with Table 14, without the offer to show Table 14.
QString tab2AgainstTab14Notice(const QString &lines);
QString tab2AgainstTab14Question(const QString &lines);
QString tab2AgainstTab14Line(int kind);
QString sici1FollowUpQuestion();
QString sici2FollowUpQuestion();

} // namespace tables::texts
