#pragma once
// A tooltip control over one window: made owned by it, given the tools that window shows tips
// for, fed its messages, and destroyed with the object that holds it.
#include <windows.h>

namespace note {

class Tooltip {
public:
    Tooltip() = default;
    // A tooltip (WS_POPUP and TTS_ALWAYSTIP, besides `style`) owned by `owner`; empty when it cannot
    // be made. Loads the common controls first.
    Tooltip(HWND owner, DWORD exStyle, DWORD style);
    Tooltip(const Tooltip&) = delete;
    Tooltip& operator=(const Tooltip&) = delete;
    Tooltip(Tooltip&& other) noexcept;
    Tooltip& operator=(Tooltip&& other) noexcept;
    ~Tooltip() { Reset(); }

    // Destroys the tooltip, unless it has gone already with the window that owns it.
    void Reset();
    HWND Handle() const { return hwnd_; }
    explicit operator bool() const { return hwnd_ != nullptr; }

    // A tip of `text` over `rect` of the owner's client area; `text` must outlive the tool.
    void AddTool(UINT id, const RECT& rect, const char* text) const;
    void Activate(bool on) const;
    void SetMaxTipWidth(int pixels) const;
    // Hands one of the owner's messages to the tooltip, which shows and hides the tip from them.
    void Relay(const MSG& msg) const;

private:
    HWND hwnd_ = nullptr;
    HWND owner_ = nullptr;
};

}  // namespace note
