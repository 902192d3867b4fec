// The least a note with text must do: OLE for the thread, one borderless 217 x 192 window centred on
// the screen in the paper colour, one multi-line EDIT at the text box's place with its style, font
// and colours, filled with SetWindowTextA from the program directory's 内容.txt before the window
// shows, the focus in the EDIT, and a message loop. Nothing is written back.
// For the autosave bench, kCopyTextOut (posted to the window) copies the EDIT's text out and drops
// it: with wParam 0 as the note's save takes its snapshot (GetWindowTextLengthA, GetWindowTextA),
// with wParam 1 the same in UTF-16, as notepad reads its text to save it.
#include <windows.h>
#include <ole2.h>

#include <string>

namespace {

constexpr int kWidth = 217;
constexpr int kHeight = 192;
constexpr COLORREF kPaper = RGB(219, 219, 0);
constexpr COLORREF kTextBox = RGB(216, 216, 0);

constexpr UINT kCopyTextOut = WM_APP + 1;

HBRUSH g_textBrush = nullptr;

void CopyTextOut(HWND edit, bool wide) {
    if (wide) {
        std::wstring text(static_cast<size_t>(GetWindowTextLengthW(edit)) + 1, L'\0');
        GetWindowTextW(edit, &text[0], static_cast<int>(text.size()));
    } else {
        std::string text(static_cast<size_t>(GetWindowTextLengthA(edit)) + 1, '\0');
        GetWindowTextA(edit, &text[0], static_cast<int>(text.size()));
    }
}

LRESULT CALLBACK BareEditProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_CTLCOLOREDIT: {
        HDC dc = reinterpret_cast<HDC>(wp);
        SetTextColor(dc, RGB(0, 0, 0));
        SetBkColor(dc, kTextBox);
        return reinterpret_cast<LRESULT>(g_textBrush);
    }
    case WM_SETFOCUS: SetFocus(GetDlgItem(hwnd, 1)); return 0;  // the focus goes back to the EDIT
    case kCopyTextOut: CopyTextOut(GetDlgItem(hwnd, 1), wp != 0); return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProcA(hwnd, msg, wp, lp);
    }
}

// The directory of the executable (double-byte aware) followed by 内容.txt, as the note finds it.
std::string NoteFilePath() {
    char path[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    const char* lastSlash = nullptr;
    for (const char* p = path; *p; p = CharNextA(p)) {
        if (*p == '\\') lastSlash = p;
    }
    std::string directory = lastSlash ? std::string(static_cast<const char*>(path), lastSlash) : std::string();
    return directory + "\xC4\xDA\xC8\xDD.txt";  // 内容.txt in GBK
}

std::string ReadNote() {
    HANDLE file = CreateFileA(NoteFilePath().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::string();
    std::string text(GetFileSize(file, nullptr), '\0');
    DWORD got = 0;
    if (!text.empty() && !ReadFile(file, &text[0], static_cast<DWORD>(text.size()), &got, nullptr)) got = 0;
    CloseHandle(file);
    text.resize(got);
    return text;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    if (FAILED(OleInitialize(nullptr))) return 1;
    HBRUSH paper = CreateSolidBrush(kPaper);
    g_textBrush = CreateSolidBrush(kTextBox);
    WNDCLASSA wc{};
    wc.lpfnWndProc = BareEditProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    wc.hbrBackground = paper;
    wc.lpszClassName = "BareEditWindow";
    RegisterClassA(&wc);
    int x = (GetSystemMetrics(SM_CXSCREEN) - kWidth) / 2;
    int y = (GetSystemMetrics(SM_CYSCREEN) - kHeight) / 2;
    HWND window = CreateWindowExA(0, "BareEditWindow", "", WS_POPUP | WS_CLIPCHILDREN, x, y, kWidth, kHeight,
                                  nullptr, nullptr, instance, nullptr);
    int code = 1;
    HFONT font = nullptr;
    if (window) {
        // The note's text box: no frame, no scroll bars, wrapping at 209 pixels, 14-pixel font.
        HWND edit = CreateWindowExA(0, "EDIT", "",
                                    WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS | ES_MULTILINE |
                                        ES_AUTOVSCROLL | ES_WANTRETURN,
                                    8, 24, 209, 167, window, reinterpret_cast<HMENU>(1), instance, nullptr);
        LOGFONTA lf{};
        lf.lfHeight = -14;
        lf.lfWeight = FW_NORMAL;
        lf.lfCharSet = DEFAULT_CHARSET;
        lf.lfQuality = PROOF_QUALITY;
        font = CreateFontIndirectA(&lf);
        SendMessageA(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        SendMessageA(edit, EM_LIMITTEXT, 0, 0);
        {
            std::string text = ReadNote();
            SetWindowTextA(edit, text.c_str());
        }
        ShowWindow(window, SW_SHOWNORMAL);
        SetFocus(edit);
        UpdateWindow(window);
        MSG msg;
        while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        code = static_cast<int>(msg.wParam);
    }
    if (font) DeleteObject(font);
    DeleteObject(g_textBrush);
    DeleteObject(paper);
    OleUninitialize();
    return code;
}
