#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>

#include "tests/support/SystemObjects.h"
#include "tests/support/Watchdog.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Wine opens no error dialogs for a crashing test; Windows should not either.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    note::test::InstallWatchdog(60);
    // Before the first test, so every object a test's code makes is seen from its making on.
    if (!note::test::CountSystemObjects()) {
        std::fprintf(stderr, "the import table could not be redirected to count GDI objects\n");
        return 1;
    }
    return RUN_ALL_TESTS();
}
