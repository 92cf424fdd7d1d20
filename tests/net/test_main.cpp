#include <gtest/gtest.h>

#include <QCoreApplication>

// The update and the mail run on the event loop: every test needs the application object.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
