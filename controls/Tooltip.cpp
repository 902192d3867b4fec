/*
 * Wraps one tooltip window whose handle has a single holder at a time. The constructor creates the
 * window, AddTool registers areas of the owner, and Relay passes on the messages that make tips
 * appear. With an empty object these calls do nothing.
 */
#include "controls/Tooltip.h"

#include <commctrl.h>

#include <utility>

#include "win/SystemLibrary.h"

namespace note {

Tooltip::Tooltip(HWND owner, DWORD exStyle, DWORD style) : owner_(owner) {
    // The tooltip window class comes from the common controls library, so it has to be loaded
    // before the window is created.
    LoadCommonControls();
    hwnd_ = CreateWindowExA(exStyle, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP | style, CW_USEDEFAULT,
                            CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr, GetModuleHandleA(nullptr),
                            nullptr);
}

// The source is left with null handles, so its destructor cannot destroy the window that has moved
// here.
Tooltip::Tooltip(Tooltip&& other) noexcept
    : hwnd_(std::exchange(other.hwnd_, nullptr)), owner_(std::exchange(other.owner_, nullptr)) {}

Tooltip& Tooltip::operator=(Tooltip&& other) noexcept {
    if (this != &other) {
        // The tooltip held so far is destroyed before its handle is overwritten, or it would live
        // on until its owner goes.
        Reset();
        hwnd_ = std::exchange(other.hwnd_, nullptr);
        owner_ = std::exchange(other.owner_, nullptr);
    }
    return *this;
}

void Tooltip::Reset() {
    if (hwnd_ && IsWindow(hwnd_)) DestroyWindow(hwnd_);
    hwnd_ = nullptr;
    owner_ = nullptr;
}

void Tooltip::AddTool(UINT id, const RECT& rect, const char* text) const {
    if (!hwnd_) return;
    TTTOOLINFOA tool{};
    tool.cbSize = TTTOOLINFOA_V1_SIZE;  // understood by every version of the common controls
    // The owner's handle and the id together identify the tool.
    tool.hwnd = owner_;
    tool.uId = id;
    tool.rect = rect;
    tool.lpszText = const_cast<char*>(text);
    SendMessageA(hwnd_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
}

void Tooltip::Activate(bool on) const {
    if (hwnd_) SendMessageA(hwnd_, TTM_ACTIVATE, on ? TRUE : FALSE, 0);
}

void Tooltip::SetMaxTipWidth(int pixels) const {
    if (hwnd_) SendMessageA(hwnd_, TTM_SETMAXTIPWIDTH, 0, pixels);
}

void Tooltip::Relay(const MSG& msg) const {
    if (hwnd_ && IsWindow(hwnd_)) SendMessageA(hwnd_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
}

}  // namespace note
