#include "checks/ui/findings_dialog.h"

#include <QBuffer>
#include <QHBoxLayout>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>

#include "base/ui/pdf_file_dialog.h"

namespace checks::ui {

FindingsDialog::FindingsDialog(QWidget* parent)
    : QDialog(parent)
    , m_text(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("TdlgIncongruenze"));
    setWindowTitle(QStringLiteral("Squadrature e/o incongruenze riscontrate"));
    m_text->setReadOnly(true);
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont mono = m_text->font();
    mono.setStyleHint(QFont::TypeWriter);
    m_text->setFont(mono);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    auto* print = new QPushButton(QStringLiteral("Stampa"), this);
    print->setObjectName(QStringLiteral("btnStampa"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(print, &QPushButton::clicked, this, &FindingsDialog::print);
    auto* savePdf = new QPushButton(QStringLiteral("Salva PDF"), this);
    savePdf->setObjectName(QStringLiteral("btnSalvaPdf"));
    connect(savePdf, &QPushButton::clicked, this,
            [this] { base::ui::savePdfAs(this, pdf(), QStringLiteral("Segnalazioni")); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(print);
    buttons->addWidget(savePdf);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text, 1);
    layout->addLayout(buttons);
    resize(900, 520);
}

void FindingsDialog::showFindings(const QStringList& lines)
{
    m_text->setPlainText(lines.join(QLatin1Char('\n')));
    exec();
}

QStringList FindingsDialog::lines() const
{
    return m_text->toPlainText().split(QLatin1Char('\n'));
}

void FindingsDialog::printTo(QPagedPaintDevice& device) const
{
    QTextDocument document;
    document.setDefaultFont(m_text->font());
    document.setPlainText(m_text->toPlainText());
    document.print(&device);
}

QByteArray FindingsDialog::pdf() const
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setTitle(windowTitle());
        writer.setCreator(QStringLiteral("Conto Annuale"));
        printTo(writer);
    }
    return buffer.data();
}

void FindingsDialog::print()
{
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    printTo(printer);
}

} // namespace checks::ui
