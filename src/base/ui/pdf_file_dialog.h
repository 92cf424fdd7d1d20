#pragma once

#include <QByteArray>
#include <QString>

class QWidget;

namespace base::ui {

/// "Salva PDF": asks where to keep a print as a PDF document (`suggestedName` in the
/// user's documents folder to start with, ".pdf" added when missing) and writes `pdf`
/// there whole, or not at all; a failed write is shown over `parent`. Returns the path
/// written, empty when the user cancelled or the write failed.
QString savePdfAs(QWidget* parent, const QByteArray& pdf, const QString& suggestedName);

} // namespace base::ui
