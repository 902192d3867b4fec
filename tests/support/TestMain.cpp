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
    const int failed = RUN_ALL_TESTS();
    // A filter or shard that matches nothing, or only tests that skip, checked nothing: say so
    // rather than pass.
    const testing::UnitTest& run = *testing::UnitTest::GetInstance();
    if (!GTEST_FLAG_GET(list_tests) && run.successful_test_count() + run.failed_test_count() == 0) {
        std::fprintf(stderr, "no test ran (%d selected, %d skipped)\n", run.test_to_run_count(),
                     run.skipped_test_count());
        return 1;
    }
    return failed;
}
