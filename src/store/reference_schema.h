#pragma once

#include <QString>
#include <QStringList>

namespace store::reference {

/// Names of the two reference tables. Each table is a SQLite database file of the
/// program folder holding one table of the same name as its file stem; the file names
/// are those the archive backup saves and restores.

inline QString institutionsFile() { return QStringLiteral("ISTITUZ.DAT"); }
inline QString amountsFile() { return QStringLiteral("Iu.dat"); }
/// The code list spreadsheet kept beside the institutions table for those who want it in
/// a spreadsheet program (an Office Open XML workbook).
inline QString institutionListFile() { return QStringLiteral("ListaIstituzioni.xlsx"); }

inline QString institutionsTable() { return QStringLiteral("ISTITUZ"); }
inline QString amountsTable() { return QStringLiteral("IU"); }

// Institutions: cadastral ("Belfiore") code, the survey office's institution code (the
// IGOP code of the entity), name.
inline QString codCatast() { return QStringLiteral("COD_CATAST"); }
inline QString codice() { return QStringLiteral("Codice"); }
inline QString denominazione() { return QStringLiteral("Denominazione"); }

// Reference amounts: staff category code, item code ("015" the basic salary), yearly amount.
inline QString categoryCode() { return QStringLiteral("CODICE"); }
inline QString itemCode() { return QStringLiteral("VOCE"); }
inline QString amount() { return QStringLiteral("IMPORTO"); }

/// The item code of the yearly basic salary.
inline QString basicSalaryItem() { return QStringLiteral("015"); }

inline QStringList institutionFields() { return {codCatast(), codice(), denominazione()}; }
inline QStringList amountFields() { return {categoryCode(), itemCode(), amount()}; }

} // namespace store::reference
