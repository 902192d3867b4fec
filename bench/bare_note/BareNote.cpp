// The note's start-up written out by hand: the same windows as note.exe makes, with the same
// classes' styles, sizes, places, colours, fonts, captions and icon, made in the same order, and
// nothing of the program's own code. It is the floor the note's start-up is measured against.
//
//   - OLE for the thread;
//   - the hidden owner (a tool window never shown) and the single-instance guard: a mutex named
//     after the note file and a message-only window;
//   - the note window: borderless 217 x 192, centred, no class brush (it fills its own background),
//     the program's icon large and small;
//   - its seven children, made from the last row of the note's table to the first (paper, strip,
//     text box, close, font and colour buttons, the font dialog's hidden holder), then stacked
//     first row on top;
//   - the text box filled with SetWindowTextA from <program directory>内容.txt (up to its first
//     zero byte) before the window shows; the focus goes to it when the window is activated.
// Nothing is written back. Behaviour beyond start-up (dragging, keys, hot buttons) is left out.
#include <windows.h>
#include <ole2.h>

#include <cwchar>

namespace {

constexpr int kWidth = 217;
constexpr int kHeight = 192;
constexpr COLORREF kPaper = RGB(219, 219, 0);
constexpr COLORREF kTextBox = RGB(216, 216, 0);
constexpr COLORREF kStrip = RGB(121, 121, 0);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr int kBoxLimit = 32 << 20;  // characters; the note's box takes half its 64 MiB file limit

const char kWindowClass[] = "BareNoteWindow";
const char kLabelClass[] = "BareNoteLabel";
const char kOwnerClass[] = "BareNoteHiddenOwner";
const char kGuardClass[] = "BareNoteGuard";

// Child ids: the rows of the note's table, counted from 1.
enum ChildId { kFontHolder = 1, kColorButton, kFontButton, kCloseButton, kText, kStripLabel, kPaperLabel };

struct Note {
    HWND window = nullptr;
    HWND text = nullptr;
    HWND lastFocus = nullptr;
    HBRUSH textBrush = nullptr;
};
Note g_note;

// A label: its colour over the whole client area, its caption in the stock GUI font, left and
// vertically centred; the colours are the window's user data.
struct LabelLook {
    COLORREF back, text;
};

LRESULT CALLBACK LabelProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) {
        auto* look = static_cast<LabelLook*>(reinterpret_cast<CREATESTRUCTA*>(lp)->lpCreateParams);
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(look));
    }
    if (msg != WM_PAINT) return DefWindowProcA(hwnd, msg, wp, lp);
    const auto* look = reinterpret_cast<const LabelLook*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    SetDCBrushColor(dc, look->back);
    FillRect(dc, &ps.rcPaint, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    char caption[64];
    if (GetWindowTextA(hwnd, caption, sizeof caption) > 0) {
        RECT r;
        GetClientRect(hwnd, &r);
        HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, look->text);
        DrawTextA(dc, caption, -1, &r, DT_NOPREFIX | DT_LEFT | DT_SINGLELINE | DT_VCENTER);
        SelectObject(dc, old);
    }
    EndPaint(hwnd, &ps);
    return 0;
}

// An owner-drawn strip button at rest: the olive plate, the caption in black, centred.
void DrawButton(const DRAWITEMSTRUCT& item) {
    HDC dc = item.hDC;
    int saved = SaveDC(dc);
    SetBkMode(dc, TRANSPARENT);
    SetDCBrushColor(dc, kStrip);
    FillRect(dc, &item.rcItem, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    char caption[8];
    if (GetWindowTextA(item.hwndItem, caption, sizeof caption) > 0) {
        RECT c = item.rcItem, m = c;
        DrawTextA(dc, caption, -1, &m, DT_WORDBREAK | DT_CENTER | DT_CALCRECT);
        OffsetRect(&m, ((c.right - c.left) - (m.right - m.left)) / 2, ((c.bottom - c.top) - (m.bottom - m.top)) / 2);
        SetTextColor(dc, kBlack);
        DrawTextA(dc, caption, -1, &m, DT_WORDBREAK | DT_CENTER);
    }
    RestoreDC(dc, saved);
}

LRESULT CALLBACK NoteProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_PAINT: {
            // Under the paper label all along; the window's own colour is the button face.
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            FillRect(dc, &ps.rcPaint, GetSysColorBrush(COLOR_BTNFACE));
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_ERASEBKGND: return 1;
        case WM_CTLCOLOREDIT: {
            HDC dc = reinterpret_cast<HDC>(wp);
            SetTextColor(dc, kBlack);
            SetBkColor(dc, kTextBox);
            return reinterpret_cast<LRESULT>(g_note.textBrush);
        }
        case WM_CTLCOLORBTN: return reinterpret_cast<LRESULT>(GetStockObject(HOLLOW_BRUSH));
        case WM_DRAWITEM: DrawButton(*reinterpret_cast<const DRAWITEMSTRUCT*>(lp)); return TRUE;
        case WM_ACTIVATE:
            if (LOWORD(wp) == WA_INACTIVE && GetFocus() && IsChild(hwnd, GetFocus())) g_note.lastFocus = GetFocus();
            break;
        case WM_SETFOCUS: SetFocus(g_note.lastFocus ? g_note.lastFocus : g_note.text); return 0;
        case WM_DESTROY: PostQuitMessage(0); return 0;
        default: break;
    }
    return DefWindowProcA(hwnd, msg, wp, lp);
}

// <program directory>内容.txt: the folder of the executable immediately followed by the name.
bool NotePath(wchar_t (&path)[MAX_PATH]) {
    DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return false;
    wchar_t* slash = wcsrchr(path, L'\\');
    if (!slash || (slash - path) + 7 >= MAX_PATH) return false;
    lstrcpyW(slash, L"\x5185\x5BB9.txt");  // 内容.txt
    return true;
}

// Fills the text box with the note file's bytes up to the first zero byte; a missing or unreadable
// file leaves it empty.
void FillFromNote(HWND box, const wchar_t* path) {
    char* text = nullptr;
    HANDLE file =
        CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        LARGE_INTEGER size{};
        if (GetFileSizeEx(file, &size) && size.QuadPart > 0 && size.QuadPart <= (64ll << 20)) {
            DWORD bytes = static_cast<DWORD>(size.QuadPart), got = 0;
            text = static_cast<char*>(HeapAlloc(GetProcessHeap(), 0, bytes + 1));
            if (text && !ReadFile(file, text, bytes, &got, nullptr)) got = 0;
            if (text) text[got] = '\0';
        }
        CloseHandle(file);
    }
    SetWindowTextA(box, text ? text : "");
    if (text) HeapFree(GetProcessHeap(), 0, text);
}

// The guard's name: the window class and a hash of the note's upper-cased full path, in ASCII.
void GuardKey(const wchar_t* notePath, char (&key)[32]) {
    wchar_t full[MAX_PATH] = L"";
    DWORD length = GetFullPathNameW(notePath, MAX_PATH, full, nullptr);
    if (length >= MAX_PATH) length = 0;
    CharUpperBuffW(full, length);
    unsigned long long hash = 14695981039346656037ull;
    for (DWORD i = 0; i < length; ++i) {
        hash ^= static_cast<unsigned short>(full[i]);
        hash *= 1099511628211ull;
    }
    lstrcpyA(key, "BareNoteWindow-");
    char* digits = key + lstrlenA(key);
    for (int i = 15; i >= 0; --i, hash >>= 4) digits[i] = "0123456789ABCDEF"[hash & 0xF];
    digits[16] = '\0';
}

bool Register(const char* name, WNDPROC proc, UINT style, HBRUSH background, HCURSOR cursor, HINSTANCE instance) {
    WNDCLASSEXA wc{sizeof wc, style, proc, 0, 0, instance, nullptr, cursor, background, nullptr, name, nullptr};
    return RegisterClassExA(&wc) != 0;
}

HWND Child(const char* cls, const char* text, DWORD style, int x, int y, int w, int h, int id, HINSTANCE instance,
           void* param = nullptr) {
    return CreateWindowExA(0, cls, text, WS_CHILD | style, x, y, w, h, g_note.window,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, param);
}

// The note's 14-pixel text font and the font button's 12-pixel one: the face left to the system.
HFONT MakeFont(LONG height) {
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfQuality = PROOF_QUALITY;
    return CreateFontIndirectA(&lf);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    bool ole = SUCCEEDED(OleInitialize(nullptr));
    HCURSOR arrow = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    Register(kOwnerClass, DefWindowProcA, 0, nullptr, nullptr, instance);
    HWND owner =
        CreateWindowExA(WS_EX_TOOLWINDOW, kOwnerClass, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, instance, nullptr);

    wchar_t notePath[MAX_PATH] = L"";
    NotePath(notePath);
    char key[32];
    GuardKey(notePath, key);
    char mutexName[48] = "Local\\";
    lstrcatA(mutexName, key);
    HANDLE guard = CreateMutexA(nullptr, FALSE, mutexName);
    HWND guardWindow = nullptr;
    if (guard && GetLastError() != ERROR_ALREADY_EXISTS) {
        Register(kGuardClass, DefWindowProcA, 0, nullptr, nullptr, instance);
        guardWindow = CreateWindowExA(0, kGuardClass, key, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr);
    }

    Register(kWindowClass, NoteProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, nullptr, arrow, instance);
    Register(kLabelClass, LabelProc, CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS,
             static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)), arrow, instance);
    int x = (GetSystemMetrics(SM_CXSCREEN) - kWidth) / 2;
    int y = (GetSystemMetrics(SM_CYSCREEN) - kHeight) / 2;
    g_note.window = CreateWindowExA(0, kWindowClass, "", WS_POPUP | WS_CLIPCHILDREN, x, y, kWidth, kHeight, nullptr,
                                    nullptr, instance, nullptr);
    int code = 1;
    HFONT textFont = nullptr, buttonFont = nullptr;
    if (g_note.window) {
        HWND w = g_note.window;
        SendMessageA(w, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
        HANDLE big = LoadImageA(instance, "DEFAULT_ICON", IMAGE_ICON, GetSystemMetrics(SM_CXICON),
                                GetSystemMetrics(SM_CYICON), LR_SHARED);
        HANDLE small = LoadImageA(instance, "DEFAULT_ICON", IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                  GetSystemMetrics(SM_CYSMICON), LR_SHARED);
        if (big) SendMessageA(w, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
        if (small) SendMessageA(w, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));

        static LabelLook paperLook{kPaper, kTextBox}, stripLook{kStrip, kBlack};
        HWND paper =
            Child(kLabelClass, "", WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, 217, 192, kPaperLabel, instance, &paperLook);
        HWND strip = Child(kLabelClass, " Vantrel 的便签", WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, 217, 24, kStripLabel,
                           instance, &stripLook);
        g_note.textBrush = CreateSolidBrush(kTextBox);
        g_note.text =
            Child("EDIT", "", WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN,
                  8, 24, 209, 167, kText, instance);
        textFont = MakeFont(-14);
        SendMessageA(g_note.text, WM_SETFONT, reinterpret_cast<WPARAM>(textFont), TRUE);
        SendMessageA(g_note.text, EM_LIMITTEXT, kBoxLimit, 0);
        const DWORD button = WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP | BS_OWNERDRAW;
        HWND close = Child("BUTTON", "×", button, 192, 0, 24, 24, kCloseButton, instance);
        SendMessageA(close, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), TRUE);
        HWND font = Child("BUTTON", "字", button, 168, 0, 24, 24, kFontButton, instance);
        buttonFont = MakeFont(-12);
        SendMessageA(font, WM_SETFONT, reinterpret_cast<WPARAM>(buttonFont), TRUE);
        HWND color = Child("BUTTON", "颜", button, 144, 0, 24, 24, kColorButton, instance);
        SendMessageA(color, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), TRUE);
        // The font dialog's holder: never shown, the one child without WS_CLIPSIBLINGS, as in the note.
        HWND holder = Child("STATIC", "", WS_DISABLED, 176, 120, 24, 24, kFontHolder, instance);

        // First row on top: the holder, the colour, font and close buttons, the text box, the strip, the paper.
        HWND after = HWND_TOP;
        const HWND stack[] = {holder, color, font, close, g_note.text, strip, paper};
        for (HWND child : stack) {
            SetWindowPos(child, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            after = child;
        }
        FillFromNote(g_note.text, notePath);
        ShowWindow(w, SW_SHOWNORMAL);
        MSG msg;
        while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        code = static_cast<int>(msg.wParam);
    }
    if (buttonFont) DeleteObject(buttonFont);
    if (textFont) DeleteObject(textFont);
    if (g_note.textBrush) DeleteObject(g_note.textBrush);
    if (guardWindow) DestroyWindow(guardWindow);
    if (guard) CloseHandle(guard);
    if (owner) DestroyWindow(owner);
    if (ole) OleUninitialize();
    return code;
}
