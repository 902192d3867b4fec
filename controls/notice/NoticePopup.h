#pragma once
// A notice beside a window that never takes the keyboard: shown without being activated, and a
// click on it does not activate it either, so whatever has the focus keeps it and every key goes
// on to it. It shows a caption and a text, and goes only when its "×" is clicked or its holder
// closes it.
#include <windows.h>

#include <memory>
#include <string>

#include "win/BoundWindow.h"
#include "win/GdiObject.h"

namespace note {

class NoticePopup : public BoundWindow<NoticePopup> {
public:
    static constexpr char kClassName[] = "NoteNotice";
    static constexpr int kWidth = 300;

    // Made owned by `owner` (hidden until Show); null when its window cannot be made.
    static std::unique_ptr<NoticePopup> Create(HWND owner, const std::wstring& caption, const std::wstring& text);
    ~NoticePopup();
    NoticePopup(const NoticePopup&) = delete;
    NoticePopup& operator=(const NoticePopup&) = delete;

    // Shown, or moved, with its top-left corner at `origin` (screen coordinates), not activated.
    void ShowAt(POINT origin);
    // False once the user has closed it (its window is gone).
    bool Open() const { return hwnd_ != nullptr; }
    HWND Handle() const { return hwnd_; }
    // How large it is: kWidth wide, as tall as its texts.
    SIZE Size() const { return size_; }

private:
    friend class BoundWindow<NoticePopup>;

    NoticePopup(const std::wstring& caption, const std::wstring& text) : caption_(caption), text_(text) {}
    static ClassLook Look();
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    void Measure();
    void OnPaint();
    void OnLeftButtonUp(POINT point);
    RECT CloseMark() const;
    RECT TextArea() const;

    std::wstring caption_;
    std::wstring text_;
    HWND hwnd_ = nullptr;
    Font captionFont_;  // the window's own font, bold
    SIZE size_{kWidth, 0};
    int captionHeight_ = 0;
};

}  // namespace note
