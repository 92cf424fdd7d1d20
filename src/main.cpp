/*
 * Applies the memory policy before any Qt object exists, then builds the application and the
 * program, whose run() result becomes the exit code.
 */
#include <QApplication>

#include "base/memory_policy.h"
#include "program/ui/italian_application.h"
#include "program/ui/program.h"

int main(int argc, char* argv[])
{
    base::applyMemoryPolicy();
    QApplication application(argc, argv);
    const program::ItalianApplication italian(application);
    program::Program program(italian.arguments(), QApplication::applicationDirPath());
    return program.run();
}
