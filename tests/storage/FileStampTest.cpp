// The stamp a save is given of the note as last seen tells another program's rewrite of the same
// length from no change at all by the last-write time alone, as it must on Windows, where a
// rewrite keeps the file, its size and its creation time.
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "storage/FileStamp.h"
#include "storage/LastSeen.h"
#include "storage/SafeSave.h"
#include "tests/storage/StorageTestData.h"
#include "tests/storage/WindowsMetadata.h"
#include "tests/support/Folders.h"

namespace note {
namespace {

std::string Content(const std::wstring& path) { return test::GetFile(path).value_or("<missing>"); }

// A save handed the stamp alone, without the bytes' length and hash: the stamp must tell by itself.
LastSeen StampAlone(const FileStamp& stamp) {
    LastSeen seen;
    seen.Stamp = stamp;
    return seen;
}

FILETIME SecondsLater(FILETIME time, ULONGLONG seconds) {
    ULARGE_INTEGER t{{time.dwLowDateTime, time.dwHighDateTime}};
    t.QuadPart += seconds * 10000000ull;
    return FILETIME{t.LowPart, t.HighPart};
}

TEST(FileStamp, TellsASameLengthRewriteByAnotherProgramFromNoChangeByTheLastWriteTime) {
    enum What { LeftAlone, ReadThrough, RewrittenInPlace };
    struct Case {
        const char* name;
        What what;
        bool setAside;
    };
    const Case cases[] = {
        {"left alone", LeftAlone, false},
        {"read through by another program", ReadThrough, false},
        {"rewritten in place by another program, same length, a minute later", RewrittenInPlace, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScratchFolder dir;
        const std::wstring note = dir.Path() + L"\\Note\u5185\u5bb9.txt";
        // Under Wine the creation time moves with every write: kept here as Windows keeps it, it
        // cannot be what tells the rewrite.
        test::WindowsMetadata files;
        const Bytes ours = B("our text"), again = B("ours again");
        const SaveReport first = SaveOverSeen(note, {ours}, StampAlone(StampOf(note, files)), files);
        ASSERT_EQ(first.Result, SaveResult::Saved);

        switch (c.what) {
        case LeftAlone: break;
        case ReadThrough: {
            HANDLE f = CreateFileW(note.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
            ASSERT_NE(f, INVALID_HANDLE_VALUE);
            ASSERT_EQ(test::ReadToEnd(f), "our text");
            break;
        }
        case RewrittenInPlace: {
            HANDLE f = CreateFileW(note.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
            ASSERT_NE(f, INVALID_HANDLE_VALUE);
            DWORD written = 0;
            const bool wrote = WriteFile(f, "his text", 8, &written, nullptr) && written == 8;
            CloseHandle(f);
            ASSERT_TRUE(wrote);
            // As the system would stamp it a minute on: a rewrite within the file system's
            // grain of time is told by nothing (README).
            ASSERT_TRUE(test::SetWriteTime(note, SecondsLater(first.Seen.Stamp.Written, 60)));
            const FileStamp now = StampOf(note, files);
            ASSERT_EQ(now.Size, first.Seen.Stamp.Size);
            ASSERT_EQ(now.Index, first.Seen.Stamp.Index) << "the same file, rewritten where it lies";
            break;
        }
        }

        const SaveReport second = SaveOverSeen(note, {again}, StampAlone(first.Seen.Stamp), files);
        EXPECT_EQ(second.Result, SaveResult::Saved);
        EXPECT_EQ(!second.SetAside.empty(), c.setAside);
        EXPECT_EQ(Content(note), "ours again");
        if (c.setAside) {
            EXPECT_EQ(Content(second.SetAside), "his text");
            EXPECT_EQ(test::NamesIn(dir.Path()).size(), 2u);
        } else {
            EXPECT_EQ(test::NamesIn(dir.Path()), std::vector<std::wstring>{L"Note\u5185\u5bb9.txt"});
        }
    }
}

}  // namespace
}  // namespace note
