#include "app/ProcessSetup.h"

#include <cstddef>
#include <cstdint>

// libFuzzer calls this once before the first input: the process is
// prepared as in every other test binary.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    SetupProcess(ProcessKind::Test);
    return 0;
}
