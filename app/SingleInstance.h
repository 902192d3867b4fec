#pragma once
// One running copy per note file: the first start claims the note, a later start of the same
// note asks the running copy to bring its note to the front and ends without touching the file.
// A start that finds the running copy ending (its note closed or closing) waits for it to let go
// and then takes the note itself.
#include <windows.h>

#include <functional>
#include <string>

#include "win/BoundWindow.h"

namespace note {

class SingleInstance : public BoundWindow<SingleInstance> {
public:
    SingleInstance() = default;
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // A closing copy lets go once its note is saved and gone: a 20 MB note's close takes 0.2-0.3 s
    // under Wine here and over a second on a busy machine.
    static constexpr DWORD kLetGoWaitMs = 30000;

    // How a claim ended:
    //   Taken       this process is the note's only copy: it owns the key's mutex from now on, and
    //               `comeForward` runs (on this thread, from the message loop) whenever a later
    //               start asks; it answers whether a note came forward;
    //   Forwarded   another copy holds the note and has brought it forward;
    //   Unanswered  another copy holds the note and neither answered nor let go of it within
    //               `waitMs` (a copy that answers late has been asked to come forward).
    enum class Outcome { Taken, Forwarded, Unanswered };
    Outcome Claim(const std::wstring& key, std::function<bool()> comeForward, DWORD waitMs = kLetGoWaitMs);

private:
    friend class BoundWindow<SingleInstance>;
    static constexpr char kClassName[] = "NoteInstanceGuard";
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    void Guard(const std::string& title, std::function<bool()> comeForward);

    HANDLE mutex_ = nullptr;  // owned by this thread while this copy holds the note
    HWND hwnd_ = nullptr;  // a message-only window titled with the key, found by later starts
    std::function<bool()> comeForward_;
};

}  // namespace note
