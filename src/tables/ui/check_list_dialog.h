#pragma once

#include <functional>
#include <vector>

#include <QDialog>

class QListWidget;
class QPushButton;

namespace tables::ui {

/// A dialog with a check list and two buttons, the look of "Recupero Tabella Corrotta"
/// and "Codice Contratto". The first button hands the ticked rows to `act`, which says
/// whether the dialog closes with OK.
class CheckListDialog : public QDialog
{
    Q_OBJECT
public:
    CheckListDialog(const QString& title, const QStringList& items, const QString& actText, const QString& closeText,
                    std::function<bool(const std::vector<int>& ticked)> act, QWidget* parent = nullptr);

    std::vector<int> ticked() const;
    void untickAll();
    void setTicked(int row, bool ticked);
    QPushButton* actButton() const { return m_act; }

private:
    QListWidget* m_list;
    QPushButton* m_act;
};

} // namespace tables::ui
