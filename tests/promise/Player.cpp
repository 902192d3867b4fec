#include "tests/promise/Player.h"

#include <algorithm>
#include <vector>

#include "tests/promise/NoteNotices.h"
#include "tests/support/Folders.h"

namespace note::promise {

using e2e::WaitUntil;

namespace {

// Bounds of the waits: far beyond what each takes here, even beside ./test's other sessions.
constexpr DWORD kKeysMs = 10000;     // keys to reach the text box
constexpr DWORD kSaveMs = 20000;     // the autosave: at most 10 s after the first change
constexpr DWORD kExitMs = 15000;     // a close, with its save
constexpr DWORD kBoxMs = 15000;      // the close box, after a save that waits about a second
constexpr DWORD kWindowMs = 10000;   // a window of the note to come or go
constexpr DWORD kAnswerMs = 5000;    // the note's thread to answer a message
constexpr DWORD kSecondStartMs = 45000;  // a second start waits up to 30 s for the running copy

// The note's strip buttons and a point inside its text box, in the note's client area.
constexpr POINT kColorButton{155, 11};
constexpr POINT kFontButton{179, 11};
constexpr POINT kCloseButton{203, 11};
constexpr POINT kInText{150, 180};
// The colour window's upper picker and apply button, in its client area.
constexpr POINT kUpperPicker{104, 60};
constexpr POINT kUpperApply{264, 68};
constexpr int kFaceCombo = 0x470;

std::string Trouble(const std::string& what) { return kMachineTrouble + what; }

std::string CrLf(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
        out += text[i];
    }
    return out;
}

// A text as the report shows it: line ends spelled out, long texts cut in the middle.
std::string Shown(const std::optional<std::string>& text) {
    if (!text) return "<none>";
    std::string out;
    for (char c : *text) {
        if (c == '\r') out += "\\r";
        else if (c == '\n') out += "\\n";
        else out += c;
    }
    if (out.size() > 160) out = out.substr(0, 70) + " ... " + out.substr(out.size() - 70);
    return "\"" + out + "\"";
}

std::wstring FromAcp(const std::string& text) {
    std::wstring wide(text.size() + 1, L'\0');
    const int n = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, &wide[0], static_cast<int>(wide.size()));
    wide.resize(n > 0 ? static_cast<size_t>(n - 1) : 0);
    return wide;
}

DWORD ProcessOf(HWND window) {
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    return pid;
}

bool SetCaret(HWND text, size_t begin, size_t end) {
    DWORD_PTR ignored = 0;
    return SendMessageTimeoutA(text, EM_SETSEL, begin, static_cast<LPARAM>(end), SMTO_ABORTIFHUNG, kAnswerMs,
                               &ignored) != 0;
}

void PressTimes(WORD vk, int times) {
    std::vector<INPUT> keys;
    for (int i = 0; i < times; ++i) {
        for (bool up : {false, true}) {
            INPUT in{};
            in.type = INPUT_KEYBOARD;
            in.ki.wVk = vk;
            in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
            keys.push_back(in);
        }
    }
    SendInput(static_cast<UINT>(keys.size()), keys.data(), sizeof keys[0]);
}

// The names of the conflict copies beside the note ("Note内容 (冲突 ….txt").
std::vector<std::string> CopyNames(const std::string& root) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA fd;
    HANDLE find = FindFirstFileA((root + "\\Note内容 (冲突 *").c_str(), &fd);
    if (find == INVALID_HANDLE_VALUE) return names;
    do names.push_back(fd.cFileName);
    while (FindNextFileA(find, &fd));
    FindClose(find);
    return names;
}

}  // namespace

Player::Player(const Abilities& abilities, OtherPrefix* other, bool readsNotices)
    : abilities_(abilities), other_(other), readsNotices_(readsNotices) {
    scratch_ = abilities.smallDisk ? std::make_unique<e2e::Scratch>("Note", e2e::BuiltNoteExe(), e2e::SmallFileSystem())
                                   : std::make_unique<e2e::Scratch>();
}

Player::~Player() {
    note_.Kill();
    hold_.reset();
    if (!filler_.empty()) DeleteFileA(filler_.c_str());
}

std::optional<std::string> Player::Play(int number, const Step& step, const World& before, const World& after) {
    step_ = number;
    if (before.Running() && !note_.Running()) {
        const std::optional<DWORD> code = note_.WaitExit(0);
        Ended();
        return "the note ended by itself before this step (exit code " + std::to_string(code.value_or(0)) + ")";
    }
    Excuse excuse;
    if (Verdict broken = Do(step, before, after, excuse)) return broken;
    if (after.Running() && !note_.Running()) {
        Ended();
        return std::string("the note ended during the step");
    }
    Snapshot now = Look();
    if (note_.Running() && !now.box) return "the note did not answer for 5 s (its window's thread is stuck)";
    if (Verdict broken = ledger_.Judge(now, excuse.ids, excuse.fate)) return broken;
    Verdict copies = JudgeCopies(now);
    last_ = std::move(now);
    return copies;
}

Player::Verdict Player::Do(const Step& step, const World& before, const World& after, Excuse& excuse) {
    switch (step.act) {
    case Act::Start: return Start(after);
    case Act::Type:
    case Act::Paste: return Enter(step, before);
    case Act::Delete: return Delete(step);
    case Act::Pause: return Pause(before);
    case Act::CloseByEsc:
    case Act::CloseByX:
    case Act::CloseByAltF4: return Close(step.act, after);
    case Act::YesByEnter:
    case Act::YesByClick:
    case Act::NoByClick:
    case Act::CancelByEsc:
    case Act::CancelByClick: return Answer(step.act, before, excuse);
    case Act::ColorWindow: return ColorWindow(step.variant);
    case Act::FontDialog: return FontDialog(step.variant);
    case Act::CloseNotices: return CloseNotices();
    case Act::SecondStart: return SecondStart();
    case Act::Rewrite:
    case Act::Append:
    case Act::Touch: return AnotherProgram(step);
    case Act::Hold: return Hold();
    case Act::Release: return Release(before);
    case Act::FillDisk: return Fill();
    case Act::FreeDisk:
        DeleteFileA(filler_.c_str());
        filler_.clear();
        return std::nullopt;
    case Act::Kill:
        excuse = {ledger_.OnlyInBox(last_), Fate::Killed};
        note_.Kill();
        Ended();
        return std::nullopt;
    case Act::SessionEnd:
        // Saved if it can be; while nothing can be saved, what was not on disk goes with the session.
        if (before.fault != Fault::None) excuse = {ledger_.OnlyInBox(last_), Fate::EndedUnsaved};
        return EndSession();
    case Act::OtherPrefix: return OtherPrefixWrites(step, before);
    }
    return std::nullopt;
}

Player::Verdict Player::Start(const World& after) {
    if (!note_.Start(scratch_->Exe())) return Trouble("note.exe could not be started");
    window_ = note_.WaitForWindow("NoteFormWindow", e2e::kNoteUpTimeoutMs);
    text_ = window_ ? FindWindowExA(window_, nullptr, "Edit", nullptr) : nullptr;
    if (!text_) return std::string("the note's window did not show within 30 s");
    foreignText_.reset();
    copiesAllowed_ = 0;
    toldOtherWriter_ = false;
    if (after.phase == Phase::Unread) {
        if (!WaitUntil([&] { return TakesNoTyping(text_); }, kWindowMs))
            return std::string("the note started on a file another program holds, and its text box takes typing");
        return std::nullopt;
    }
    const DWORD pid = note_.Id();
    if (!WaitUntil(
            [&] {
                return (e2e::FocusOf(window_) == text_ && GetForegroundWindow() == window_) ||
                       !VisibleNotices(pid, window_).empty();
            },
            e2e::kNoteUpTimeoutMs, 5))
        return "the note came up without the keyboard focus in its text box; the keyboard is at " + KeyboardAt();
    if (Verdict blocked = NoteFree()) return "at the start, " + *blocked;
    const std::optional<std::string> shown = e2e::WindowTextWithin(text_, kAnswerMs);
    const std::string file = FileBytes().value_or("");
    if (shown != file) return "the note shows " + Shown(shown) + " but its file holds " + Shown(file);
    if (TakesNoTyping(text_)) return std::string("the note read its file, and its text box takes no typing");
    return std::nullopt;
}

Player::Verdict Player::Enter(const Step& step, const World& before) {
    const std::string text = step.Text();
    const Writer writer = step.act == Act::Type ? Writer::Typed : Writer::Pasted;
    if (step.act == Act::Paste && !e2e::PutClipboardText(text)) return Trouble("the clipboard took no text");
    if (Verdict blocked = ReadyToType()) return blocked;
    const std::optional<std::string> shown = e2e::WindowTextWithin(text_, kAnswerMs);
    if (!shown) return std::string("the note did not answer for 5 s");
    if (step.act == Act::Type) e2e::TypeAsciiAtOnce(text);
    else e2e::Chord({VK_CONTROL}, 'V');
    if (before.phase == Phase::Unread) {
        // A note that has not read its file takes no typing: the person sees nothing arrive.
        for (int i = 0; i < step.marks; ++i) ledger_.Add(step.firstMark + i, writer, step_, Fate::Refused);
        return std::nullopt;
    }
    if (Verdict lost = AwaitText(*shown + CrLf(text), step.act == Act::Type ? "the typed keys" : "the pasted text"))
        return lost;
    for (int i = 0; i < step.marks; ++i) ledger_.Add(step.firstMark + i, writer, step_);
    return std::nullopt;
}

Player::Verdict Player::Delete(const Step& step) {
    if (Verdict blocked = ReadyToType()) return blocked;
    const std::optional<std::string> shown = e2e::WindowTextWithin(text_, kAnswerMs);
    if (!shown) return std::string("the note did not answer for 5 s");
    const std::string& t = *shown;
    size_t begin = 0, end = t.size();
    if (step.to == 0) {
        // Backspace takes a line break's CR LF in one press.
        begin = end;
        for (int i = 0; i < step.from && begin > 0; ++i) begin -= begin >= 2 && t.compare(begin - 2, 2, "\r\n") == 0 ? 2 : 1;
        PressTimes(VK_BACK, step.from);
    } else {
        begin = std::min(t.size(), static_cast<size_t>(step.from) * t.size() / 1000);
        end = std::min(t.size(), std::max(begin + 1, static_cast<size_t>(step.to) * t.size() / 1000));
        // A selection never ends between the CR and the LF of a line break.
        if (begin > 0 && begin < t.size() && t[begin - 1] == '\r' && t[begin] == '\n') --begin;
        if (end > 0 && end < t.size() && t[end - 1] == '\r' && t[end] == '\n') ++end;
        if (begin < end && !SetCaret(text_, begin, end)) return std::string("the note did not answer for 5 s");
        if (begin < end) PressTimes(step.variant ? VK_BACK : VK_DELETE, 1);
    }
    if (begin >= end) return std::nullopt;
    ledger_.Settle(ledger_.Within(t, begin, end), Fate::Deleted);
    return AwaitText(t.substr(0, begin) + t.substr(end), "the deletion");
}

Player::Verdict Player::Pause(const World& before) {
    if (before.phase != Phase::Up) return std::nullopt;
    const DWORD pid = note_.Id();
    if (before.fault == Fault::None) {
        if (!before.dirty) return std::nullopt;
        if (!WaitUntil([&] { return UnsavedChange(text_) == std::optional<bool>(false); }, kSaveMs))
            return std::string("the note had not saved 20 s after the last change");
        const std::optional<std::string> shown = e2e::WindowTextWithin(text_, kAnswerMs), file = FileBytes();
        if (shown != file) return "after its save the note file holds " + Shown(file) + ", the text box " + Shown(shown);
        // A save that moved another writer's text aside says where it went, once a run: later ones
        // (two copies typing in turn) renew or add copies without a word (README).
        if (CopyNames(scratch_->Root()).size() > last_.copies.size() && !toldOtherWriter_) {
            if (!WaitUntil([&] { return VisibleNotice(pid, window_, NoticeKind::SetAside).has_value(); }, kWindowMs))
                return std::string("the note moved another writer's text aside without a word");
            toldOtherWriter_ = true;
        }
        return std::nullopt;
    }
    if (!before.dirty || before.toldFault) return std::nullopt;
    // The first save that fails since the fault began is told (later, while another notice is up).
    // Under Wine a file another program holds can still be moved aside, so that save may succeed:
    // then the text is on disk and nothing is owed.
    if (!WaitUntil(
            [&] {
                return !VisibleNotices(pid, window_).empty() ||
                       (UnsavedChange(text_) == std::optional<bool>(false) &&
                        FileBytes() == e2e::WindowTextWithin(text_, kAnswerMs));
            },
            kSaveMs))
        return std::string("a save that could not succeed was not told within 20 s");
    return std::nullopt;
}

Player::Verdict Player::Close(Act act, const World& after) {
    if (Verdict blocked = NoteFree()) return blocked;
    switch (act) {
    case Act::CloseByEsc: e2e::PressKey(VK_ESCAPE); break;
    case Act::CloseByX: Click(window_, kCloseButton.x, kCloseButton.y); break;
    default: e2e::Chord({VK_MENU}, VK_F4); break;
    }
    if (after.phase != Phase::CloseBox) return AwaitExit("the close");
    const DWORD pid = note_.Id();
    if (!WaitUntil([&] { return VisibleNotice(pid, window_, NoticeKind::CloseFailed) || !note_.Running(); }, kBoxMs))
        return "no close box came within 15 s, though the save could not succeed; the keyboard is at " + KeyboardAt();
    if (note_.Running()) return std::nullopt;
    Ended();
    return std::string("the note closed without asking, though its latest changes could not be saved");
}

Player::Verdict Player::Answer(Act act, const World& before, Excuse& excuse) {
    const DWORD pid = note_.Id();
    const std::optional<Notice> box = VisibleNotice(pid, window_, NoticeKind::CloseFailed);
    if (!box) return std::string("there is no close box to answer");
    const CloseAnswer answer = act == Act::NoByClick                             ? CloseAnswer::No
                               : act == Act::YesByEnter || act == Act::YesByClick ? CloseAnswer::Yes
                                                                                  : CloseAnswer::Cancel;
    // What only the text box held goes with a close without the latest changes.
    if (answer == CloseAnswer::No) excuse = {ledger_.OnlyInBox(last_), Fate::Discarded};
    AnswerCloseBox(box->window, answer, act == Act::YesByEnter || act == Act::CancelByEsc);
    if (answer == CloseAnswer::Cancel) {
        if (!WaitUntil([&] { return !IsWindow(box->window) && IsWindowEnabled(window_) && e2e::FocusOf(window_) == text_; },
                       kWindowMs))
            return "Cancel on the close box did not lead back to the note with the keyboard in its text box; it is at " +
                   KeyboardAt();
        return std::nullopt;
    }
    if (answer == CloseAnswer::No || before.fault == Fault::None) return AwaitExit("the close box's answer");
    // Tried again while the file still cannot be written: asked again.
    if (!WaitUntil(
            [&] {
                const std::optional<Notice> again = VisibleNotice(pid, window_, NoticeKind::CloseFailed);
                return !note_.Running() || (again && again->window != box->window);
            },
            kBoxMs))
        return std::string("Yes on the close box, with the file still not writable, did not ask again");
    if (note_.Running()) return std::nullopt;
    Ended();
    return std::string("the note ended on Yes, though its save could not succeed");
}

Player::Verdict Player::ColorWindow(bool apply) {
    if (Verdict blocked = NoteFree()) return blocked;
    Click(window_, kColorButton.x, kColorButton.y);
    const DWORD pid = note_.Id();
    HWND color = nullptr;
    if (!WaitUntil(
            [&] {
                color = e2e::FindTopLevel(pid, [&](HWND h) { return h != window_ && e2e::ClassOf(h) == "NoteFormWindow"; });
                return color && GetForegroundWindow() == color &&
                       IsChild(color, WindowFromPoint(e2e::OnScreen(color, kUpperPicker.x, kUpperPicker.y)));
            },
            kWindowMs))
        return std::string("the colour window did not come up in front");
    if (apply) Click(color, kUpperApply.x, kUpperApply.y);
    else e2e::PressKey(VK_ESCAPE);
    if (!WaitUntil([&] { return !IsWindow(color) && IsWindowEnabled(window_); }, kWindowMs))
        return std::string("the colour window did not go");
    return std::nullopt;
}

Player::Verdict Player::FontDialog(bool ok) {
    if (Verdict blocked = NoteFree()) return blocked;
    Click(window_, kFontButton.x, kFontButton.y);
    const DWORD pid = note_.Id();
    HWND dialog = nullptr;
    if (!WaitUntil(
            [&] {
                dialog = e2e::FindTopLevel(pid, [&](HWND h) {
                    return e2e::ClassOf(h) == "#32770" && GetWindow(h, GW_OWNER) == window_ && GetDlgItem(h, kFaceCombo);
                });
                return dialog && GetForegroundWindow() == dialog &&
                       SendMessageA(GetDlgItem(dialog, kFaceCombo), CB_GETCOUNT, 0, 0) > 0;
            },
            kWindowMs))
        return std::string("the font dialog did not come up in front with its faces listed");
    e2e::PressKey(ok ? VK_RETURN : VK_ESCAPE);
    if (!WaitUntil([&] { return !IsWindow(dialog) && IsWindowEnabled(window_); }, kWindowMs))
        return std::string("the font dialog did not go");
    return std::nullopt;
}

Player::Verdict Player::CloseNotices() {
    for (const Notice& notice : VisibleNotices(note_.Id(), window_)) {
        if (notice.kind == NoticeKind::CloseFailed) continue;
        ClickAway(notice);
        if (IsWindow(notice.window) && IsWindowVisible(notice.window))
            return std::string("a click did not close ") + NoticeName(notice.kind);
    }
    return std::nullopt;
}

Player::Verdict Player::SecondStart() {
    e2e::Process second;
    if (!second.Start(scratch_->Exe())) return Trouble("note.exe could not be started a second time");
    if (!second.WaitExit(kSecondStartMs)) return std::string("the second start did not end within 45 s");
    const DWORD pid = note_.Id();
    if (!WaitUntil([&] { return ProcessOf(GetForegroundWindow()) == pid; }, kWindowMs))
        return "after a second start the running note is not in front; the keyboard is at " + KeyboardAt();
    return std::nullopt;
}

Player::Verdict Player::AnotherProgram(const Step& step) {
    const std::string path = NotePath(), text = step.Text();
    const bool noteRead = note_.Running();
    switch (step.act) {
    case Act::Rewrite:
        if (!(step.variant ? e2e::ReplaceBytes(path, text) : e2e::WriteBytes(path, text)))
            return Trouble("another program's write to the note file failed");
        // Whatever only the file held is gone with its old bytes, until a save of the note writes it again.
        ledger_.Overwrite(ledger_.InFile(last_));
        if (noteRead) foreignText_ = text;
        break;
    case Act::Append:
        if (!e2e::AppendBytes(path, text)) return Trouble("another program's append to the note file failed");
        if (noteRead) foreignText_ = FileBytes();
        break;
    default: {
        // Touching a missing note makes an empty one: bytes where there were none.
        const bool missing = !e2e::FileExists(path);
        if (!e2e::TouchFile(path)) return Trouble("another program could not set the note file's write time");
        if (missing && noteRead) foreignText_ = "";
        lastTouch_ = step_;
        return std::nullopt;
    }
    }
    for (int i = 0; i < step.marks; ++i) ledger_.Add(step.firstMark + i, Writer::OtherProgram, step_);
    return std::nullopt;
}

Player::Verdict Player::Hold() {
    // The note's own save may have the file open for a moment longer.
    if (WaitUntil([&] { return (hold_ = std::make_unique<e2e::HeldFile>(NotePath()))->Held(); }, kAnswerMs))
        return std::nullopt;
    hold_.reset();
    return std::string("another program could not open the note file for 5 s: something keeps it open");
}

Player::Verdict Player::Release(const World& before) {
    hold_.reset();
    if (before.phase != Phase::Unread) return std::nullopt;
    if (!WaitUntil([&] { return !TakesNoTyping(text_) && e2e::WindowTextWithin(text_, kAnswerMs) == FileBytes(); },
                   kSaveMs))
        return "the note that could not read its held file at the start did not read it within 20 s of it coming free: "
               "the text box shows " +
               Shown(e2e::WindowTextWithin(text_, kAnswerMs)) + (TakesNoTyping(text_) ? " and takes no typing" : "");
    foreignText_.reset();
    copiesAllowed_ = 0;
    toldOtherWriter_ = false;
    return std::nullopt;
}

Player::Verdict Player::Fill() {
    filler_ = e2e::FillFileSystem(scratch_->Root(), 0);
    if (filler_.empty()) return Trouble("the small file system could not be filled");
    return std::nullopt;
}

Player::Verdict Player::EndSession() {
    e2e::Process boot;
    if (!boot.Start("C:\\windows\\system32\\wineboot.exe", "-e")) return Trouble("wineboot -e could not be started");
    if (!boot.WaitExit(60000)) return Trouble("wineboot -e did not end within 60 s");
    if (!note_.WaitExit(30000)) return std::string("the note did not end with the session");
    Ended();
    return std::nullopt;
}

Player::Verdict Player::OtherPrefixWrites(const Step& step, const World& before) {
    if (!other_) return Trouble("no second Wine prefix");
    const std::optional<std::string> answer =
        other_->TypeAndClose(test::UnixPathOf(FromAcp(scratch_->Exe())), step.Text());
    if (!answer) return Trouble("the note's copy in the second Wine prefix did not answer");
    if (*answer != kOtherSaved) return "the note of the second Wine prefix: " + *answer;
    ledger_.Add(step.firstMark, Writer::SecondPrefix, step_);
    if (!note_.Running()) return std::nullopt;
    // Each may find the other's save over what it read: up to one copy each, whatever they hold.
    foreignText_.reset();
    copiesAllowed_ = before.dirty ? 2 : 1;
    // The other prefix's window took the screen: the person clicks back into the note.
    if (Verdict blocked = NoteFree()) return blocked;
    if (GetForegroundWindow() != window_) Click(window_, kInText.x, kInText.y);
    if (!WaitUntil([&] { return GetForegroundWindow() == window_ && e2e::FocusOf(window_) == text_; }, kWindowMs))
        return "a click on the note after the second prefix's note closed did not give it the keyboard; it is at " +
               KeyboardAt();
    return std::nullopt;
}

Snapshot Player::Look() const {
    Snapshot s;
    s.file = FileBytes();
    for (const std::string& name : CopyNames(scratch_->Root())) {
        // A conflict copy is never written again: read once.
        auto known = last_.copies.find(name);
        s.copies[name] = known != last_.copies.end() ? known->second
                                                     : e2e::ReadBytes(scratch_->Root() + "\\" + name).value_or("");
    }
    if (note_.Running() && text_) s.box = e2e::WindowTextWithin(text_, kAnswerMs);
    return s;
}

std::optional<std::string> Player::FileBytes() const {
    if (hold_) return hold_->Content();
    // The note's save looks at the file without sharing for a moment: a reader waits that out.
    std::optional<std::string> bytes;
    WaitUntil(
        [&] {
            bytes = e2e::ReadBytes(NotePath());
            const DWORD error = GetLastError();
            return bytes || (error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED);
        },
        2000, 5);
    return bytes;
}

Player::Verdict Player::JudgeCopies(const Snapshot& now) {
    for (const auto& [name, bytes] : now.copies) {
        if (last_.copies.count(name)) continue;
        if (copiesAllowed_ > 0) {
            --copiesAllowed_;
            continue;
        }
        if (foreignText_ && bytes == *foreignText_) {
            foreignText_.reset();
            continue;
        }
        std::string why = "a conflict copy \"" + name + "\" appeared, holding " + Shown(bytes) +
                          ", though no other writer had changed the note's bytes since the note last read or wrote them";
        if (lastTouch_ > 0) why += " (step " + std::to_string(lastTouch_) + " set the file's write time, not its bytes)";
        return why;
    }
    return std::nullopt;
}

Player::Verdict Player::NoteFree() {
    for (const Notice& notice : readsNotices_ ? VisibleNotices(note_.Id(), window_) : std::vector<Notice>{}) {
        if (notice.kind != NoticeKind::CloseFailed) ClickAway(notice);
    }
    if (const std::optional<Notice> notice = AsNotice(GetForegroundWindow(), window_))
        return std::string("the keyboard is with ") + NoticeName(notice->kind) +
               ": the person's next keys go to it, not to the note";
    if (IsWindowEnabled(window_)) return std::nullopt;
    const std::vector<Notice> notices = VisibleNotices(note_.Id(), window_);
    return std::string("the note takes no input while ") +
           (notices.empty() ? "nothing of its own is up" : NoticeName(notices.front().kind)) + " is up";
}

Player::Verdict Player::ReadyToType() {
    if (Verdict blocked = NoteFree()) return blocked;
    // After the font dialog the focus rests on its button: the person clicks into the text.
    if (GetForegroundWindow() == window_ && e2e::FocusOf(window_) != text_) {
        Click(window_, kInText.x, kInText.y);
        if (!WaitUntil([&] { return e2e::FocusOf(window_) == text_; }, kWindowMs))
            return std::string("a click into the text box did not give it the keyboard focus");
    }
    const std::optional<std::string> shown = e2e::WindowTextWithin(text_, kAnswerMs);
    if (!shown || !SetCaret(text_, shown->size(), shown->size())) return std::string("the note did not answer for 5 s");
    return std::nullopt;
}

Player::Verdict Player::AwaitText(const std::string& expected, const char* what) const {
    std::optional<std::string> shown;
    if (WaitUntil([&] { return (shown = e2e::WindowTextWithin(text_, kAnswerMs)) == expected; }, kKeysMs))
        return std::nullopt;
    return std::string(what) + " did not all reach the text box: it holds " + Shown(shown) + " where " +
           Shown(expected) + " was due; the keyboard is at " + KeyboardAt();
}

Player::Verdict Player::AwaitExit(const std::string& after) {
    std::optional<std::string> broken;
    const DWORD pid = note_.Id();
    const bool ended = WaitUntil(
        [&] {
            if (!note_.Running()) return true;
            for (const Notice& notice : VisibleNotices(pid, window_)) {
                if (notice.kind == NoticeKind::CloseFailed) {
                    broken = "the close box came after " + after + ", though nothing stopped the save";
                    return true;
                }
                // The person reads it and clicks it away; the note may wait for that to end.
                ClickAway(notice);
            }
            return false;
        },
        kExitMs);
    if (broken) return broken;
    if (!ended) return "the note did not end within 15 s of " + after + "; the keyboard is at " + KeyboardAt();
    const std::optional<DWORD> code = note_.WaitExit(0);
    Ended();
    if (code != std::optional<DWORD>(0)) return "the note ended with exit code " + std::to_string(code.value_or(0));
    return std::nullopt;
}

void Player::Ended() {
    note_.Kill();
    window_ = text_ = nullptr;
}

std::string Player::KeyboardAt() const {
    HWND foreground = GetForegroundWindow();
    if (!foreground) return "no window";
    if (foreground == window_) {
        HWND focus = e2e::FocusOf(window_);
        return focus == text_ ? "the note's text box" : "the note, but not its text box";
    }
    if (const std::optional<Notice> notice = AsNotice(foreground, window_)) return NoticeName(notice->kind);
    if (ProcessOf(foreground) == note_.Id()) return "another window of the note (" + e2e::ClassOf(foreground) + ")";
    return "a window of another program (" + e2e::ClassOf(foreground) + ")";
}

void Player::Click(HWND window, int x, int y) {
    const DWORD since = GetTickCount() - lastClick_, apart = GetDoubleClickTime() + 50;
    if (since < apart) Sleep(apart - since);
    e2e::ClickClient(window, x, y);
    lastClick_ = GetTickCount();
}

}  // namespace note::promise
