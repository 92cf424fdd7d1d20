#pragma once

#include <functional>

#include <QDialog>

#include "transmit/transmission_builder.h"

class QCheckBox;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace transmit::ui {

/// "Creazione File Trasmissione": the two choices, "&Crea File", "&Invia", "&Apri
/// cartella" and the progress of the build.
class TransmitDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TransmitDialog(QString exportFolder, QWidget* parent = nullptr);

    /// The builder that "&Crea File" runs; it reports its progress to setProgress().
    void setBuilder(TransmissionBuilder* builder) { m_builder = builder; }
    /// Mails the archive of the last build; without it "&Invia" stays disabled.
    void setSend(std::function<void(const QString& archivePath)> send) { m_send = std::move(send); }
    /// Shows the files of the last build; with it the dialog has a "&Visualizza file"
    /// button, enabled by a successful build.
    void setView(std::function<void(const QString& archivePath)> view);
    /// Where "&Apri cartella" says that the folder is gone or that the system could not
    /// open it, so that the click is never silent.
    void setErrorSink(std::function<void(const QString& text)> sink) { m_errorSink = std::move(sink); }
    void setProgressRange(int maximum);
    void setProgress(int position);
    /// Shown modally: the folder field, "&Invia" and "&Apri cartella" disabled, both
    /// choices checked.
    int exec() override;

    QCheckBox* accountChoice() const { return m_account; }
    QCheckBox* reportChoice() const { return m_report; }

private:
    void build();
    void openFolder();

    TransmissionBuilder* m_builder = nullptr;
    std::function<void(const QString&)> m_send;
    std::function<void(const QString&)> m_view;
    std::function<void(const QString&)> m_errorSink;
    QString m_exportFolder;
    QLineEdit* m_folder;
    QCheckBox* m_account;
    QCheckBox* m_report;
    QPushButton* m_create;
    QPushButton* m_sendButton;
    QPushButton* m_openFolder;
    QPushButton* m_viewButton;
    QProgressBar* m_progress;
    QString m_archive;
};

} // namespace transmit::ui
