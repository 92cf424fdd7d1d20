#pragma once

#include <QDialog>

#include "tables/checks_info.h"

class QLabel;
class QPlainTextEdit;

namespace tables::ui {

/// The window "Informazioni sui controlli del sistema" (`Tdlgspecifiche`): the table's
/// title, its lines in a read-only text with a vertical scroll bar, and "Chiudi".
class ChecksInfoDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ChecksInfoDialog(QWidget *parent = nullptr);

    void setInfo(const tables::ChecksInfo &info);
    /// setInfo(), then shown modally.
    void showInfo(const tables::ChecksInfo &info);

private:
    QLabel *m_title;
    QPlainTextEdit *m_text;
};

} // namespace tables::ui
