#pragma once

#include <QDialog>

#include "base/prompter.h"
#include "net/update_settings.h"
#include "net/web_update.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace net::ui {

/// `TdlgWWWUpdate`, "Aggiornamento via Internet": the note on what the update does,
/// "Avvia Aggiornamento" (runs WebUpdate), "Non Aggiornare" (closes; an update still
/// running stops and its download is deleted) and the progress bar along the bottom.
/// The caption tells how the last update ended: "Aggiornamento annullato" (progress back
/// to 0) or "Aggiornamento non disponibile".
class WwwUpdateDialog : public QDialog
{
    Q_OBJECT

public:
    /// `runner` starts the verified setup; empty for WebUpdate::startSetup.
    WwwUpdateDialog(base::Prompter& prompter, UpdateSettings settings, QWidget* parent = nullptr,
                    WebUpdate::SetupRunner runner = {});

    /// "Aggiorna da WEB" and the daily prompt's "&Si": the dialog modally, with this
    /// installation's update settings.
    static void run(QWidget* parent, base::Prompter& prompter, const store::InstallationSettings& installation);

    QPushButton* startButton() const { return m_start; }
    QPushButton* closeButton() const { return m_close; }
    QProgressBar* progressBar() const { return m_progress; }
    WebUpdate& update() { return m_update; }

private:
    void startUpdate();

    WebUpdate m_update;
    QLabel* m_intro;
    QPushButton* m_start;
    QPushButton* m_close;
    QProgressBar* m_progress;
};

} // namespace net::ui
