#include "tests/promise/NoteNotices.h"

#include <string>

#include "tests/driver/Driver.h"

namespace note::promise {

namespace {
// The captions of today's boxes (windows/note/SaveNotices.cpp), as the person reads them.
struct Caption {
    const wchar_t* text;
    NoticeKind kind;
};
const Caption kCaptions[] = {
    {L"便签未能保存", NoticeKind::CloseFailed},
    {L"便签没有存到磁盘上", NoticeKind::TypingFailed},
    {L"便签文件没有读出", NoticeKind::Unread},
    {L"便签文件被另一个程序改过", NoticeKind::SetAside},
};
// The font dialog's face list.
constexpr int kFaceCombo = 0x470;

void ClickCentre(HWND control) {
    const RECT r = e2e::WindowRect(control);
    e2e::ClickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

struct Search {
    DWORD pid;
    HWND note;
    std::vector<Notice> found;
};

BOOL CALLBACK Collect(HWND hwnd, LPARAM lp) {
    auto* search = reinterpret_cast<Search*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    if (pid != search->pid || !IsWindowVisible(hwnd)) return TRUE;
    if (std::optional<Notice> notice = AsNotice(hwnd, search->note)) search->found.push_back(*notice);
    return TRUE;
}
}  // namespace

const char* NoticeName(NoticeKind kind) {
    switch (kind) {
    case NoticeKind::CloseFailed: return "the close box (the save failed at the close)";
    case NoticeKind::TypingFailed: return "the notice of a save that failed while typing";
    case NoticeKind::Unread: return "the notice of a note file that was not read";
    case NoticeKind::SetAside: return "the notice of another writer's text set aside";
    case NoticeKind::Other: return "a box of the note";
    }
    return "?";
}

std::optional<Notice> AsNotice(HWND window, HWND note) {
    char name[16] = "";
    GetClassNameA(window, name, sizeof name);
    if (GetWindow(window, GW_OWNER) != note) return std::nullopt;
    wchar_t caption[128] = L"";
    if (lstrcmpA(name, e2e::kNoticeClass) == 0) {
        // A notice at the note, which never takes the keyboard: its caption is its text's first line.
        const std::wstring text = e2e::NoticeText(window);
        const std::wstring first = text.substr(0, text.find(L'\n'));
        for (const Caption& c : kCaptions)
            if (first == c.text) return Notice{window, c.kind};
        return Notice{window, NoticeKind::Other};
    }
    if (lstrcmpA(name, "#32770") != 0 || GetDlgItem(window, kFaceCombo)) return std::nullopt;
    GetWindowTextW(window, caption, 128);
    for (const Caption& c : kCaptions) {
        if (std::wstring(caption) == c.text) return Notice{window, c.kind};
    }
    return Notice{window, NoticeKind::Other};
}

std::vector<Notice> VisibleNotices(DWORD pid, HWND note) {
    Search search{pid, note, {}};
    EnumWindows(Collect, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::optional<Notice> VisibleNotice(DWORD pid, HWND note, NoticeKind kind) {
    for (const Notice& notice : VisibleNotices(pid, note)) {
        if (notice.kind == kind) return notice;
    }
    return std::nullopt;
}

namespace {
HWND ItsButton(const Notice& notice) {
    HWND button = GetDlgItem(notice.window, IDOK);
    return button ? button : GetDlgItem(notice.window, IDCANCEL);
}

bool Gone(HWND window) { return !IsWindow(window) || !IsWindowVisible(window); }

bool IsNoticeWindow(HWND window) {
    char name[16] = "";
    GetClassNameA(window, name, sizeof name);
    return lstrcmpA(name, e2e::kNoticeClass) == 0;
}
}  // namespace

void ClickAway(const Notice& notice) {
    if (IsNoticeWindow(notice.window)) {
        const POINT mark = e2e::NoticeCloseMark(notice.window);
        e2e::ClickAt(mark.x, mark.y);
    } else if (HWND button = ItsButton(notice)) {
        ClickCentre(button);
    }
    e2e::WaitUntil([&] { return Gone(notice.window); }, 10000);
}

void Dismiss(const Notice& notice) {
    if (IsNoticeWindow(notice.window)) {
        POINT mark = e2e::NoticeCloseMark(notice.window);
        ScreenToClient(notice.window, &mark);
        PostMessageA(notice.window, WM_LBUTTONUP, 0, MAKELPARAM(mark.x, mark.y));
    } else if (HWND button = ItsButton(notice)) {
        PostMessageA(notice.window, WM_COMMAND, GetDlgCtrlID(button), 0);
    }
    e2e::WaitUntil([&] { return Gone(notice.window); }, 10000);
}

void AnswerCloseBox(HWND box, CloseAnswer answer, bool byKey) {
    if (byKey && answer == CloseAnswer::Yes) return e2e::PressKey(VK_RETURN);
    if (byKey && answer == CloseAnswer::Cancel) return e2e::PressKey(VK_ESCAPE);
    const int id = answer == CloseAnswer::Yes ? IDYES : answer == CloseAnswer::No ? IDNO : IDCANCEL;
    if (HWND button = GetDlgItem(box, id)) ClickCentre(button);
}

std::optional<bool> UnsavedChange(HWND text) {
    DWORD_PTR modified = 0;
    if (!SendMessageTimeoutA(text, EM_GETMODIFY, 0, 0, SMTO_ABORTIFHUNG, 5000, &modified)) return std::nullopt;
    return modified != 0;
}

bool TakesNoTyping(HWND text) { return (GetWindowLongA(text, GWL_STYLE) & ES_READONLY) != 0; }

}  // namespace note::promise
