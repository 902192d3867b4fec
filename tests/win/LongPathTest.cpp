#include "win/LongPath.h"

#include <string>

#include <gtest/gtest.h>

namespace note {
namespace {

TEST(LongPathForm, PrefixesOnlyAbsolutePathsTooLongForThePlainForm) {
    const std::wstring longTail(300, L'x');
    struct Case {
        const char* why;
        std::wstring path, form;
    };
    const Case cases[] = {
        {"short path unchanged", L"C:\\a\\b.txt", L"C:\\a\\b.txt"},
        {"long drive path", L"C:\\" + longTail, L"\\\\?\\C:\\" + longTail},
        {"long share path", L"\\\\srv\\share\\" + longTail, L"\\\\?\\UNC\\srv\\share\\" + longTail},
        {"already in long form", L"\\\\?\\C:\\" + longTail, L"\\\\?\\C:\\" + longTail},
        {"long drive-relative path: the prefix would not resolve it", L"C:" + longTail, L"C:" + longTail},
        {"long relative path", longTail, longTail},
        {"just under the limit for folders", L"C:\\" + std::wstring(244, L'y'), L"C:\\" + std::wstring(244, L'y')},
        {"at the limit for folders", L"C:\\" + std::wstring(245, L'y'), L"\\\\?\\C:\\" + std::wstring(245, L'y')},
    };
    for (const Case& c : cases) EXPECT_EQ(LongPathForm(c.path), c.form) << c.why;
}

}  // namespace
}  // namespace note
