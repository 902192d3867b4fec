// The note's path from the program's directory: beside the program's folder, under the folder's
// name; at a drive's or a share's root, in the root itself.
#include <string>

#include <gtest/gtest.h>

#include "storage/NotePath.h"

namespace note {
namespace {

TEST(NoteFilePathIn, FollowsTheFolderNameOrSitsInTheRoot) {
    const std::wstring n = L"\u5185\u5bb9.txt";
    const std::pair<std::wstring, std::wstring> cases[] = {
        {L"D:\\Tools\\Note", L"D:\\Tools\\Note" + n},
        {L"E:", L"E:\\" + n},
        {L"\\\\?\\E:", L"\\\\?\\E:\\" + n},
        {L"\\\\?\\D:\\a", L"\\\\?\\D:\\a" + n},
        {L"\\\\server\\share", L"\\\\server\\share\\" + n},
        {L"\\\\server\\share\\Note", L"\\\\server\\share\\Note" + n},
        {L"\\\\?\\UNC\\server\\share", L"\\\\?\\UNC\\server\\share\\" + n},
        {L"\\\\?\\UNC\\server\\share\\Note", L"\\\\?\\UNC\\server\\share\\Note" + n},
    };
    for (const auto& [directory, note] : cases) EXPECT_EQ(NoteFilePathIn(directory), note) << testing::PrintToString(directory);
}

}  // namespace
}  // namespace note
