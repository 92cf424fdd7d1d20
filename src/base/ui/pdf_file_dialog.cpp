/*
 * Joins the file dialog to the atomic writer: the chosen path gets its extension, the bytes are
 * written, and a base::Error becomes a message box and an empty result. Other exceptions pass
 * through to the caller.
 */
#include "base/ui/pdf_file_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

#include "base/error.h"
#include "base/safe_file.h"
#include "base/ui/qt_prompter.h"

namespace base::ui {

QString savePdfAs(QWidget* parent, const QByteArray& pdf, const QString& suggestedName)
{
    const QString start = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                              .filePath(suggestedName + QStringLiteral(".pdf"));
    QString path = QFileDialog::getSaveFileName(parent, QStringLiteral("Salva PDF"), start,
                                                QStringLiteral("Documenti PDF (*.pdf)"));
    if (path.isEmpty())
        return {};
    // The comparison ignores case, so "stampa.PDF" stays as typed while "stampa" becomes
    // "stampa.pdf".
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    try {
        base::writeFileAtomically(path, pdf, base::FileAccess::Shared);
    } catch (const base::Error& e) {
        QtPrompter(parent).message(e.userText(), base::Prompter::Icon::Error);
        return {};
    }
    return path;
}

} // namespace base::ui
