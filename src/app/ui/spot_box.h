#pragma once

#include <QDialog>

namespace app::ui {

/// The daily update prompt "Verifica disponibilità aggiornamento programma": a note on
/// the update command and the question, with the buttons "&Si" and "&No".
class SpotBox : public QDialog
{
    Q_OBJECT

public:
    explicit SpotBox(QWidget* parent = nullptr);

    /// Shows the prompt modally; true when the user chose "&Si".
    static bool ask(QWidget* parent);
};

} // namespace app::ui
