#pragma once
// For the tests where a folder's permission bits must count: the folder's write permission taken
// away through the host's shell, or the test skipped where that cannot be seen (outside Wine, or as
// root, who ignores permission bits). The caller returns when testing::Test::IsSkipped().
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/support/Folders.h"

namespace note {

inline void TakeFolderWritePermissionOrSkip(const std::wstring& dir) {
    const std::string host = test::UnixPathOf(dir);
    if (host.empty()) GTEST_SKIP() << "needs Wine's host shell to take the folder's write permission";
    ASSERT_TRUE(test::RunHostShell("chmod a-w '" + host + "'"));
    const std::wstring probe = dir + L"\\probe.txt";
    HANDLE f = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    if (f != INVALID_HANDLE_VALUE) {
        CloseHandle(f);
        DeleteFileW(probe.c_str());
        GTEST_SKIP() << "run as root, who ignores permission bits: ./test runs this test again as an ordinary user";
    }
}

}  // namespace note
