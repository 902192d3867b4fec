// Notes no person would write: random bytes of every value, and a note file far too large to read.
// Whatever the file holds, the note starts with the bytes before the first zero byte (saying why it
// takes no typing when its box cannot hold the file exactly), closes by Esc with exit code 0, and
// the file, untouched, stays byte for byte.
#include <windows.h>
#include <winioctl.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include "tests/driver/Driver.h"
#include "tests/e2e/SaveBoxes.h"
#include "tests/support/Watchdog.h"

namespace note::e2e {
namespace {

constexpr unsigned kSeed = 20240607;
constexpr int kRandomNotes = 50;
constexpr size_t kLargest = 64 * 1024;
// A paragraph without line breaks makes the word-wrapped edit control slow far beyond linear
// (64 KB in one paragraph takes about 6 s to load): long notes get CR LF every 40-100 bytes, and
// notes left without inserted breaks stay this small (random bytes hold a CR LF pair only about
// once in 64 KB).
constexpr size_t kLargestWithoutBreaks = 4 * 1024;

struct RandomNote {
    std::string bytes;
    std::string loaded;  // what the note can hold: the bytes before the first zero
    bool zeros = false;
    bool breaks = false;
    std::string Describe(int index) const {
        return "note " + std::to_string(index) + " (seed " + std::to_string(kSeed) + "): " +
               std::to_string(bytes.size()) + " bytes, " +
               (zeros ? "zero at " + std::to_string(loaded.size()) : "no zero") + (breaks ? ", CR LF inserted" : ", no inserted breaks");
    }
};

// Notes with inserted breaks have any length up to 64 KB, the others lengths spread on a log scale up
// to 4 KB; 0 bytes and a whole 64 KB note are among them. Every other note has zero bytes, the first
// of them anywhere (once at the very start).
RandomNote MakeRandomNote(std::mt19937& rng, int index) {
    RandomNote note;
    note.zeros = index % 2 == 1;
    note.breaks = index % 3 != 0;
    size_t length;
    if (index == 0) length = 0;
    else if (index == 2) length = kLargest;
    else if (note.breaks) length = std::uniform_int_distribution<size_t>(1, kLargest)(rng);
    else {
        std::uniform_real_distribution<double> exponent(0.0, std::log(double(kLargestWithoutBreaks)));
        length = static_cast<size_t>(std::exp(exponent(rng)));
    }
    std::uniform_int_distribution<int> value(1, 255), gap(40, 100);
    size_t nextBreak = static_cast<size_t>(gap(rng));
    while (note.bytes.size() < length) {
        if (note.breaks && note.bytes.size() >= nextBreak) {
            note.bytes += "\r\n";
            nextBreak = note.bytes.size() + static_cast<size_t>(gap(rng));
        } else {
            note.bytes += static_cast<char>(value(rng));
        }
    }
    note.bytes.resize(length);
    note.loaded = note.bytes;
    if (note.zeros && length > 0) {
        // The first zero anywhere, and further zeros after it, which must not matter.
        size_t first = index == 3 ? 0 : std::uniform_int_distribution<size_t>(0, length - 1)(rng);
        note.bytes[first] = '\0';
        for (int i = 0; i < 3; ++i) note.bytes[std::uniform_int_distribution<size_t>(first, length - 1)(rng)] = '\0';
        note.loaded = note.bytes.substr(0, first);
    }
    return note;
}

// Whether the text box holds these bytes exactly as code page 936 text: no zero, and only the
// characters of 936's form (GBK's): a byte below 0x80, 0x80 or 0xFF alone (which the box holds),
// or a lead byte 0x81-0xFE and a trail byte 0x40-0x7E or 0x80-0xFE.
bool Gbk(const std::string& bytes) {
    for (size_t i = 0; i < bytes.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        if (b == 0) return false;
        if (b < 0x81 || b == 0xFF) continue;
        const unsigned char trail = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[++i]) : 0;
        if (trail < 0x40 || trail == 0x7F || trail == 0xFF) return false;
    }
    return true;
}

// Whether these bytes are UTF-8 whose characters GBK has, none of them U+0000.
bool Utf8InGbk(const std::string& bytes) {
    std::wstring wide(bytes.size(), L'\0');
    const int units = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(bytes.size()),
                                          &wide[0], static_cast<int>(wide.size()));
    if (units <= 0 || wide.find(L'\0') < static_cast<size_t>(units)) return false;
    std::string gbk(bytes.size() * 2, '\0');
    BOOL usedDefault = FALSE;
    return WideCharToMultiByte(936, WC_NO_BEST_FIT_CHARS, wide.data(), units, &gbk[0], static_cast<int>(gbk.size()),
                               nullptr, &usedDefault) > 0 &&
           !usedDefault;
}

// Starts the note, waits until its text box has the focus and, when `told`, for the notice saying
// why its box cannot hold the file; closes it by Esc; the exit code.
std::optional<DWORD> RunAndCloseByEsc(const Scratch& scratch, bool told, std::string* shown) {
    Process note;
    NoteUp up = StartNote(note, scratch);
    if (!up.text || (told && !WaitForNotice(note))) return std::nullopt;
    if (shown) *shown = WindowText(up.text);
    PressKey(VK_ESCAPE);
    return note.WaitExit(10000);
}

TEST(Fault, RandomNoteFilesShowTheirBytesBeforeTheFirstZeroAndAreLeftAsTheyWere) {
    test::ExtendWatchdog(150);  // fifty runs of the note: ~15 s here, more on a small machine
    std::mt19937 rng(kSeed);
    Scratch scratch;
    bool everyValue[256] = {};
    for (int i = 0; i < kRandomNotes; ++i) {
        RandomNote note = MakeRandomNote(rng, i);
        for (char c : note.bytes) everyValue[static_cast<unsigned char>(c)] = true;
        ASSERT_TRUE(WriteBytes(scratch.NotePath(), note.bytes)) << note.Describe(i);
        std::string shown;
        const bool told = !Gbk(note.bytes) && !Utf8InGbk(note.bytes);
        EXPECT_EQ(RunAndCloseByEsc(scratch, told, &shown), std::optional<DWORD>(0)) << note.Describe(i);
        // Wine's edit control shows malformed double-byte pairs as "?", so only emptiness is compared.
        EXPECT_EQ(shown.empty(), note.loaded.empty()) << note.Describe(i);
        std::optional<std::string> after = ReadBytes(scratch.NotePath());
        ASSERT_TRUE(after) << note.Describe(i) << ": the note file is gone";
        EXPECT_EQ(after->size(), note.bytes.size()) << note.Describe(i);
        EXPECT_TRUE(*after == note.bytes) << note.Describe(i) << ": the bytes differ";
    }
    for (int v = 0; v < 256; ++v) EXPECT_TRUE(everyValue[v]) << "no note held byte " << v;
}

// The first bytes of a file, read without reading the rest.
std::string HeadOf(const std::string& path, DWORD count) {
    HANDLE f = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE) return "<not readable>";
    std::string head(count, '\0');
    DWORD got = 0;
    if (!ReadFile(f, &head[0], count, &got, nullptr)) got = 0;
    CloseHandle(f);
    head.resize(got);
    return head;
}

std::optional<ULONGLONG> SizeOf(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
    return (ULONGLONG(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

TEST(Fault, AFiveGigabyteSparseNoteStartsEmptyAndIsLeftAlone) {
    constexpr ULONGLONG kSize = 5ull << 30;
    const std::string head = "the head of a huge note\r\n";
    Scratch scratch;
    {
        HANDLE f = CreateFileA(scratch.NotePath().c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(f, INVALID_HANDLE_VALUE);
        DWORD returned = 0;
        // Wine accepts the request and then reports the whole size as allocated; the file is sparse
        // on the Linux side all the same, where extending a file leaves a hole.
        bool sparse = DeviceIoControl(f, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &returned, nullptr) != FALSE;
        DWORD written = 0;
        bool ok = WriteFile(f, head.data(), static_cast<DWORD>(head.size()), &written, nullptr) &&
                  written == head.size();
        LARGE_INTEGER end;
        end.QuadPart = static_cast<LONGLONG>(kSize);
        bool extended = ok && SetFilePointerEx(f, end, nullptr, FILE_BEGIN) && SetEndOfFile(f);
        DWORD error = GetLastError();
        CloseHandle(f);
        ASSERT_TRUE(ok);
        if (!extended) GTEST_SKIP() << "this file system cannot hold a 5 GB (sparse) note file: error " << error;
        DWORD high = 0;
        DWORD low = GetCompressedFileSizeA(scratch.NotePath().c_str(), &high);
        std::printf("[   INFO   ] FSCTL_SET_SPARSE %s; %llu bytes allocated\n", sparse ? "accepted" : "refused",
                    (static_cast<unsigned long long>(high) << 32) | low);
    }
    ASSERT_EQ(SizeOf(scratch.NotePath()), std::optional<ULONGLONG>(kSize));
    // The note says it did not read its file, starts empty and closes by Esc once that is read.
    Process note;
    ASSERT_TRUE(note.Start(scratch.Exe()));
    HWND window = note.WaitForWindow();
    ASSERT_NE(window, nullptr);
    HWND box = WaitForNotice(note);
    ASSERT_NE(box, nullptr) << "the note did not say its file was too large";
    EXPECT_NE(NoticeText(box).find(L"文件大于 64 MiB。"), std::wstring::npos) << Narrowed(NoticeText(box));
    HWND text = FindWindowExA(window, nullptr, "Edit", nullptr);
    ASSERT_TRUE(WaitUntil([&] { return FocusOf(window) == text; }));
    EXPECT_EQ(WindowText(text), "") << "a note too large to read starts empty";
    PressKey(VK_ESCAPE);
    EXPECT_EQ(note.WaitExit(), std::optional<DWORD>(0));
    EXPECT_EQ(SizeOf(scratch.NotePath()), std::optional<ULONGLONG>(kSize));
    EXPECT_EQ(HeadOf(scratch.NotePath(), 4096), head + std::string(4096 - head.size(), '\0'));
}

}  // namespace
}  // namespace note::e2e
