/*
 * Runs the transmission builder from a modal dialog and hands the resulting archive to callbacks
 * set by the owner. exec() resets the controls, a click on "&Crea File" runs build(), and build()
 * stores the archive path in m_archive, which the send and view clicks then read. The builder and
 * the callbacks arrive after construction, so the handlers test for them at click time.
 */
#include "transmit/ui/transmit_dialog.h"

#include <algorithm>

#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace transmit::ui {

TransmitDialog::TransmitDialog(QString exportFolder, QWidget* parent)
    : QDialog(parent)
    , m_exportFolder(std::move(exportFolder))
{
    setObjectName(QStringLiteral("TdlgTransmit"));
    setWindowTitle(QStringLiteral("Creazione File Trasmissione"));

    m_folder = new QLineEdit(this);
    m_folder->setObjectName(QStringLiteral("direxp"));
    m_folder->setReadOnly(true);
    m_account = new QCheckBox(QStringLiteral("Esporta i Dati del Conto "), this);
    m_account->setObjectName(QStringLiteral("ExportConto"));
    m_report = new QCheckBox(QStringLiteral("Esporta i Dati della Relazione"), this);
    m_report->setObjectName(QStringLiteral("ExportRelazione"));
    for (QCheckBox* box : {m_account, m_report}) {
        QFont f = box->font();
        f.setBold(true);
        box->setFont(f);
    }
    m_create = new QPushButton(QStringLiteral("&Crea File"), this);
    m_create->setObjectName(QStringLiteral("BitBtn1"));
    m_sendButton = new QPushButton(QStringLiteral("&Invia"), this);
    m_sendButton->setObjectName(QStringLiteral("BitBtn2"));
    m_openFolder = new QPushButton(QStringLiteral("&Apri cartella"), this);
    m_openFolder->setObjectName(QStringLiteral("BitBtn3"));
    m_viewButton = new QPushButton(QStringLiteral("&Visualizza file"), this);
    m_viewButton->setObjectName(QStringLiteral("BtnVisualizzaFile"));
    m_viewButton->setVisible(false);
    auto* exit = new QPushButton(QStringLiteral("Esci"), this);
    exit->setObjectName(QStringLiteral("OKBtn"));
    // Enter leaves the dialog instead of starting a build, as long as no other button has the
    // focus.
    exit->setDefault(true);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("avanz"));
    m_progress->setRange(0, TransmissionBuilder::PROGRESS_MAXIMUM);
    m_progress->setTextVisible(false);

    connect(m_create, &QPushButton::clicked, this, &TransmitDialog::build);
    connect(m_openFolder, &QPushButton::clicked, this, &TransmitDialog::openFolder);
    // m_send is looked up at the click because setSend() is called after this connection is made;
    // an empty archive path means that no build has delivered one yet.
    connect(m_sendButton, &QPushButton::clicked, this, [this] {
        if (m_send && !m_archive.isEmpty())
            m_send(m_archive);
    });
    connect(m_viewButton, &QPushButton::clicked, this, [this] {
        if (m_view && !m_archive.isEmpty())
            m_view(m_archive);
    });
    // 1 is QDialog::Accepted, so exec() returns 1 here and 0 when the dialog is dismissed with
    // Esc.
    connect(exit, &QPushButton::clicked, this, [this] { done(1); });

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Directory di esportazione"), m_folder);
    auto* choices = new QVBoxLayout;
    choices->addWidget(m_account);
    choices->addWidget(m_report);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {m_create, m_sendButton, m_openFolder, m_viewButton})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(exit);
    auto* progress = new QFormLayout;
    progress->addRow(QStringLiteral("Avanzamento:"), m_progress);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(choices);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    layout->addLayout(progress);
    setMinimumWidth(560);
}

int TransmitDialog::exec()
{
    // The trailing slash is for display alone; m_exportFolder stays as given for openFolder().
    m_folder->setText(QDir::toNativeSeparators(m_exportFolder + QLatin1Char('/')));
    m_sendButton->setEnabled(false);
    m_openFolder->setEnabled(false);
    m_viewButton->setEnabled(false);
    m_account->setChecked(true);
    m_report->setChecked(true);
    m_progress->setValue(0);
    return QDialog::exec();
}

void TransmitDialog::setProgressRange(int maximum)
{
    m_progress->setRange(0, maximum);
}

void TransmitDialog::setProgress(int position)
{
    // QProgressBar ignores a value above its maximum, so position 50 on a range of 0 to 40 would
    // leave the bar where it was; the clamp fills it to 40.
    m_progress->setValue(std::min(position, m_progress->maximum()));
    // build() runs inside the click handler, so a queued update would wait until control is back
    // in the event loop; repaint() draws at once.
    m_progress->repaint();
}

void TransmitDialog::build()
{
    if (!m_builder)
        return;
    if (m_builder->build(m_account->isChecked(), m_report->isChecked())) {
        m_sendButton->setEnabled(static_cast<bool>(m_send));
        m_openFolder->setEnabled(true);
        m_viewButton->setEnabled(true);
    }
    // Done on failure as well: the path follows lastPaths() whenever that is set, and keeps its
    // earlier value when it is null.
    if (m_builder->lastPaths())
        m_archive = m_builder->lastPaths()->archive;
}

void TransmitDialog::setView(std::function<void(const QString& archivePath)> view)
{
    m_view = std::move(view);
    // An empty callback hides the button again; enabling it is left to build().
    m_viewButton->setVisible(static_cast<bool>(m_view));
}

void TransmitDialog::openFolder()
{
    const QString shown = QDir::toNativeSeparators(m_exportFolder);
    QString problem;
    // The folder may have gone since the build. Testing first gives the user that reason, since
    // openUrl() reports no more than that it failed.
    if (!QFileInfo(m_exportFolder).isDir())
        problem = QStringLiteral("La cartella %1 non esiste più: creare di nuovo i file con \"Crea File\".")
                      .arg(shown);
    else if (!QDesktopServices::openUrl(QUrl::fromLocalFile(m_exportFolder)))
        problem = QStringLiteral("Impossibile aprire la cartella %1 con il gestore dei file del sistema: i file "
                                 "creati si trovano in quella cartella.")
                      .arg(shown);
    if (!problem.isEmpty() && m_errorSink)
        m_errorSink(problem);
}

} // namespace transmit::ui
