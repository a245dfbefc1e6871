#include "app/ProcessSetup.h"

#include <QApplication>
#include <QLocale>

#include <gtest/gtest.h>

// Every test binary gets a full application object, offscreen unless the
// caller chose a platform, so core and widget tests share one main().
int main(int argc, char **argv)
{
    SetupProcess(ProcessKind::Test);
    QLocale::setDefault(QLocale::c());
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
