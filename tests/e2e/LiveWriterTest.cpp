// A save's temporary file whose writer lives in another Wine prefix (or on another machine): the
// note's saves here cannot see that writer's sharing modes, and leave the file alone by its mark
// alone; once that writer is gone, the next save removes it as a leftover.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/driver/Driver.h"
#include "tests/e2e/RunningNote.h"
#include "tests/e2e/SecondPrefix.h"

namespace note::e2e {
namespace {

class LiveWriterElsewhere : public RunningNote {
protected:
    // A character sent to the note's text box at its end (two prefixes on one display do not agree
    // on which of them has the keyboard), and its autosave awaited.
    bool TypeAndWaitForTheSave(char c, const std::string& expected) {
        const LRESULT end = SendMessageA(text_, WM_GETTEXTLENGTH, 0, 0);
        SendMessageA(text_, EM_SETSEL, static_cast<WPARAM>(end), end);
        PostMessageA(text_, WM_CHAR, static_cast<unsigned char>(c), 1);
        return WaitUntil([&] { return ReadBytes(scratch_->NotePath()) == std::optional<std::string>(expected); }, 20000);
    }
};

TEST_F(LiveWriterElsewhere, ASaveLeavesALiveWritersTemporaryFileInAnotherPrefixAloneAndRemovesItOnceItIsGone) {
    if (!test::RunningUnderWine()) GTEST_SKIP() << "needs Wine and its host shell";
    const std::string liveWriter = Beside("live_writer.exe");
    ASSERT_TRUE(FileExists(liveWriter)) << liveWriter;
    ASSERT_NO_FATAL_FAILURE(Start("old\r\n"));
    SecondPrefix other;
    ASSERT_TRUE(other.Ready()) << "no second prefix";
    const std::string handshake = scratch_->Root() + "\\handshake";
    ASSERT_TRUE(CreateDirectoryA(handshake.c_str(), nullptr));
    // Named as a save of this note names its whole temporary file.
    const std::string temporary = scratch_->NotePath() + ".01DB0000000000AA-2A-0.whole";
    auto host = [](const std::string& path) { return WindowsPathOfHost(test::UnixPathOf(Widened(path))); };
    ASSERT_TRUE(other.Start(liveWriter, {host(temporary), host(handshake)}));
    ASSERT_TRUE(WaitUntil([&] { return FileExists(handshake + "\\marked") || FileExists(handshake + "\\failed"); }, 60000));
    ASSERT_TRUE(FileExists(handshake + "\\marked")) << "the other prefix's writer did not mark its file";
    ASSERT_TRUE(FileExists(temporary));

    ASSERT_TRUE(TypeAndWaitForTheSave('a', "old\r\na")) << "the autosave did not come";
    EXPECT_TRUE(FileExists(temporary)) << "a save here removed a live writer's file in another prefix";

    ASSERT_TRUE(WriteBytes(handshake + "\\end", ""));
    ASSERT_TRUE(WaitUntil([&] { return FileExists(handshake + "\\done"); }, 60000)) << "the other writer did not end";
    ASSERT_TRUE(TypeAndWaitForTheSave('b', "old\r\nab"));
    EXPECT_TRUE(WaitUntil([&] { return !FileExists(temporary); })) << "a dead writer's leftover stayed";
    PostMessageA(window_, WM_CLOSE, 0, 0);
    EXPECT_EQ(note_.WaitExit(), std::optional<DWORD>(0));
}

}  // namespace
}  // namespace note::e2e
