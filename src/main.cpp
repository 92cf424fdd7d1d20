#include <QApplication>
#include <QMainWindow>

#include "base/program_folder.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Conto Annuale"));
    QStringList args = QApplication::arguments();
    args.removeFirst();
    const base::ProgramFolder folder = base::ProgramFolder::fromArguments(args, QApplication::applicationDirPath());

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Conto Annuale - Esercizio ") + QString::number(CA_SURVEY_YEAR));
    window.showMaximized();
    return QApplication::exec();
}
