#pragma once

#include <QTranslator>

class QApplication;

namespace program {

/// The application's name, icon and language: Italian everywhere, whatever the system
/// says, so the standard buttons read "Sì", "No", "Annulla". Lives as long as the program.
class ItalianApplication
{
public:
    explicit ItalianApplication(QApplication& application);

    /// The command line without the program's own name.
    QStringList arguments() const;

private:
    QTranslator m_qtTexts;
};

} // namespace program
