#include "controls/Button.h"

#include <cstring>
#include <optional>

#include "controls/ChildWindow.h"
#include "controls/drawing/Bmp.h"

namespace note {

namespace {
template <typename T>
bool ReadAt(const Bytes& bytes, size_t offset, T& value) {
    if (offset > bytes.size() || bytes.size() - offset < sizeof value) return false;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return true;
}

// The first image of an icon file, at its own size.
IconHandle IconFromIcoFile(const Bytes& file) {
    WORD reserved = 1, type = 0, count = 0;
    if (!ReadAt(file, 0, reserved) || !ReadAt(file, 2, type) || !ReadAt(file, 4, count)) return IconHandle();
    if (reserved != 0 || type != 1 || count == 0) return IconHandle();
    DWORD size = 0, offset = 0;
    if (!ReadAt(file, 6 + 8, size) || !ReadAt(file, 6 + 12, offset)) return IconHandle();
    if (offset >= file.size() || size > file.size() - offset) return IconHandle();
    auto* image = const_cast<BYTE*>(file.data() + offset);
    return IconHandle(CreateIconFromResourceEx(image, size, TRUE, 0x00030000, 0, 0, LR_DEFAULTCOLOR));
}
}  // namespace

DWORD ButtonWindowStyle(const ButtonSettings& s) {
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS | BS_MULTILINE | BS_NOTIFY;
    style |= s.Kind == ButtonKind::Default ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    switch (s.HAlign) {
    case HAlign::Left: style |= BS_LEFT; break;
    case HAlign::Right: style |= BS_RIGHT; break;
    default: style |= BS_CENTER; break;
    }
    switch (s.VAlign) {
    case VAlign::Top: style |= BS_TOP; break;
    case VAlign::Bottom: style |= BS_BOTTOM; break;
    default: style |= BS_VCENTER; break;
    }
    return style;
}

std::unique_ptr<Button> Button::Create(const ControlPlace& place, const ButtonSettings& settings) {
    std::unique_ptr<Button> button(new Button(settings));
    HWND hwnd = CreateChildWindow("BUTTON", settings.Caption.c_str(), place.styles | ButtonWindowStyle(settings), place);
    if (!hwnd) return nullptr;
    button->Attach(hwnd);
    button->font_ = FontFromStored(settings.Font);
    SendMessageA(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(FontOrDefault(button->font_)), FALSE);
    button->ApplyPicture();
    return button;
}

// A picture that decodes replaces the caption; one that does not leaves the caption showing. A BMP
// file goes through the same decoder as the labels' and super buttons' pictures.
void Button::ApplyPicture() {
    if (settings_.Picture.empty()) return;
    if (std::optional<DecodedImage> decoded = DecodeBmp(settings_.Picture)) bitmap_ = MakeColorBitmap(*decoded);
    DWORD kind = 0;
    HANDLE image = nullptr;
    if (bitmap_) {
        kind = BS_BITMAP;
        image = bitmap_.Get();
    } else {
        icon_ = IconFromIcoFile(settings_.Picture);
        if (!icon_.Get()) return;
        kind = BS_ICON;
        image = icon_.Get();
    }
    LONG_PTR style = GetWindowLongPtrA(hwnd_, GWL_STYLE);
    SetWindowLongPtrA(hwnd_, GWL_STYLE, style | static_cast<LONG_PTR>(kind));
    SendMessageA(hwnd_, BM_SETIMAGE, kind == BS_BITMAP ? IMAGE_BITMAP : IMAGE_ICON,
                 reinterpret_cast<LPARAM>(image));
}

void Button::Click() { SendMessageA(hwnd_, BM_CLICK, 0, 0); }

bool Button::OnCommand(WORD code) {
    switch (code) {
    case BN_CLICKED: Raise(Event::Click); return true;
    case BN_SETFOCUS: Raise(Event::GotFocus); return true;
    case BN_KILLFOCUS: Raise(Event::LostFocus); return true;
    default: return false;
    }
}

}  // namespace note
