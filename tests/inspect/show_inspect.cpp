// Opens the file viewer on a transmission file or archive, to look at it by hand:
//   build/test/tools/ca_show_inspect FILE [CARTELLA]
// With a program folder its workbooks tell the rows the records came from.
#include <QApplication>
#include <QTextStream>

#include "grid/workbook_cell_source.h"
#include "inspect/transmission_inspector.h"
#include "inspect/ui/inspect_window.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() < 2 || args.size() > 3) {
        QTextStream(stderr) << "Uso: ca_show_inspect FILE [CARTELLA]\n";
        return 2;
    }
    inspect::InspectOptions options;
    if (args.size() == 3)
        options.workbooks = grid::workbookLoader(base::ProgramFolder(args[2]));
    inspect::ui::InspectWindow window;
    window.setOpenCell([](const QString& table, int row, int col) {
        QTextStream(stdout) << table << ' ' << row << ' ' << col << Qt::endl;
    });
    window.showInspection(args[1], inspect::inspectPath(args[1], options));
    window.show();
    return app.exec();
}
