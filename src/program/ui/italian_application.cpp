/*
 * Gives the application its style, name, icon and Italian language, and hands out the command line
 * without its first entry.
 */
#include "program/ui/italian_application.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>

#include "app/ui/artwork.h"
#include "app/ui/program_style.h"

namespace program {

ItalianApplication::ItalianApplication(QApplication& application)
{
    Q_UNUSED(application);
    // Before any widget, so that each is made with it.
    QApplication::setStyle(new app::ui::ProgramStyle);
    QApplication::setApplicationName(QStringLiteral("Conto Annuale"));
    QApplication::setWindowIcon(app::ui::artwork::applicationIcon());
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    // Qt keeps just a pointer to an installed translator, so it is a member and not a local. When
    // the catalogue is not found, load() returns false and no translator is installed.
    if (m_qtTexts.load(QLocale(QLocale::Italian), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&m_qtTexts);
}

QStringList ItalianApplication::arguments() const
{
    QStringList args = QApplication::arguments();
    args.removeFirst();
    return args;
}

} // namespace program
