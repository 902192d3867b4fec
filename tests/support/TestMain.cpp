#include <windows.h>

#include <gtest/gtest.h>

#include "tests/support/Watchdog.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Wine opens no error dialogs for a crashing test; Windows should not either.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    note::test::InstallWatchdog(60);
    return RUN_ALL_TESTS();
}
