#include "app/ProcessSetup.h"

#include <gtest/gtest.h>

// The main() of the test programs built with the sanitizers: the readers
// they check need QtCore alone, but the process is prepared as in every
// other test binary.
int main(int argc, char **argv)
{
    SetupProcess(ProcessKind::Test);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
