#pragma once

#include <QDialog>

namespace app::ui {

/// "Informazioni su...": the heading, the version and the emblem, with an OK button.
class AboutBox : public QDialog
{
    Q_OBJECT

public:
    explicit AboutBox(QWidget* parent = nullptr);
};

} // namespace app::ui
