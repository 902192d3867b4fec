#include "controls/ColorPicker.h"

#include <algorithm>

#include "controls/ChildWindow.h"
#include "controls/drawing/Frame3d.h"
#include "controls/palette/PaletteColors.h"
#include "controls/palette/PaletteWindow.h"
#include "win/GdiObject.h"
#include "win/WindowCalls.h"

namespace note {

namespace {
const char kTransparentText[] = "透明";
const char kCustomText[] = "其它颜色...";
}  // namespace

int PickerArrowWidth() {
    return std::max({GetSystemMetrics(SM_CXHTHUMB), 5 * GetSystemMetrics(SM_CXEDGE), GetSystemMetrics(SM_CYVTHUMB),
                     5 * GetSystemMetrics(SM_CYEDGE)});
}

PickerParts PickerPartsOf(RECT r, int edgeX, int edgeY, int arrowWidth) {
    PickerParts parts;
    parts.Arrow = {r.right - edgeX - arrowWidth, r.top + edgeY, r.right - edgeX, r.bottom - edgeY};
    parts.Swatch = {r.left + edgeX + 2, r.top + edgeY + 1, r.right - edgeX - 2 - arrowWidth, r.bottom - edgeY - 1};
    return parts;
}

ColorPicker::ColorPicker(const ColorPickerSettings& s)
    : color_(s.Color), shown_(0), captionColor_(GetSysColor(COLOR_BTNTEXT)) {
    if (s.AllowTransparent) {
        transparentText_ = kTransparentText;
    } else if (color_ == kTransparentColor) {
        color_ = 0;
    }
    shown_ = color_;
}

std::unique_ptr<ColorPicker> ColorPicker::Create(const ControlPlace& place, const ColorPickerSettings& settings) {
    std::unique_ptr<ColorPicker> picker(new ColorPicker(settings));
    HWND hwnd = CreateChildWindow("BUTTON", "", place.styles | WS_CHILD | WS_CLIPSIBLINGS, place);
    if (!hwnd) return nullptr;
    picker->Attach(hwnd);
    picker->Subclass();
    // Owner-drawn only once the picker has taken the window over: a drawing request before that
    // would find no control to answer it.
    SetWindowLongPtrA(hwnd, GWL_STYLE, GetWindowLongPtrA(hwnd, GWL_STYLE) | BS_OWNERDRAW);
    picker->arrowWidth_ = PickerArrowWidth();
    InvalidateRect(hwnd, nullptr, TRUE);
    return picker;
}

void ColorPicker::OpenPalette() {
    if (droppedDown_) return;
    droppedDown_ = true;
    RECT window;
    GetWindowRect(hwnd_, &window);
    PaletteRequest request;
    request.Picker = hwnd_;
    request.Corner = {window.left, window.bottom};
    request.InitialColor = shown_;
    request.TransparentText = transparentText_;
    request.CustomText = kCustomText;
    palette_ = PaletteWindow::Open(request);
    if (!palette_) droppedDown_ = false;
}

void ColorPicker::OnEnded(bool withChoice, COLORREF color) {
    droppedDown_ = false;
    palette_ = nullptr;
    shown_ = color;
    RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    if (!withChoice) return;
    color_ = shown_;
    Raise(Event::Changed);
}

bool ColorPicker::OnDrawItem(const DRAWITEMSTRUCT& item) {
    Draw(item);
    return true;
}

void ColorPicker::Draw(const DRAWITEMSTRUCT& item) const {
    HDC dc = item.hDC;
    RECT r = item.rcItem;
    const bool disabled = (item.itemState & ODS_DISABLED) != 0;
    const bool pressed = (item.itemState & ODS_SELECTED) != 0 || droppedDown_;
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    PickerParts parts = PickerPartsOf(r, GetSystemMetrics(SM_CXEDGE), GetSystemMetrics(SM_CYEDGE), arrowWidth_);
    DrawFrameControl(dc, &parts.Arrow, DFC_SCROLL,
                     DFCS_SCROLLDOWN | (pressed ? DFCS_PUSHED : 0) | (disabled ? DFCS_INACTIVE : 0));
    DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT);
    RECT s = parts.Swatch;
    COLORREF fill = disabled ? GetSysColor(COLOR_BTNFACE) : shown_ == kTransparentColor ? 0x00FFFFFF : shown_;
    {
        Brush brush(CreateSolidBrush(fill));
        SelectScope useBrush(dc, brush.Get());
        SelectScope pen(dc, GetStockObject(BLACK_PEN));
        Rectangle(dc, s.left, s.top, s.right, s.bottom);
    }
    DrawCaption(dc, s, disabled);
    if (item.itemState & ODS_FOCUS) {
        InflateRect(&s, -1, -1);
        DrawFocusRect(dc, &s);
    }
}

void ColorPicker::DrawCaption(HDC dc, RECT s, bool disabled) const {
    const std::string caption = shown_ == kTransparentColor ? transparentText_ : WindowText(hwnd_);
    if (caption.empty()) return;
    SelectScope font(dc, GetStockObject(DEFAULT_GUI_FONT));
    TextModeScope mode(dc, TRANSPARENT);
    const UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    if (disabled) {
        DrawEmbossedText(dc, caption, s, format);
        return;
    }
    const COLORREF old = ::SetTextColor(dc, captionColor_);
    DrawTextA(dc, caption.c_str(), static_cast<int>(caption.size()), &s, format);
    ::SetTextColor(dc, old);
}

LRESULT ColorPicker::OnSubclassedMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    // The release opens the palette and is kept from the button, which would otherwise click.
    // The button took the mouse at the press; an open palette takes it over, otherwise let go.
    case WM_LBUTTONUP:
        OpenPalette();
        if (GetCapture() == hwnd_) ReleaseCapture();
        return 0;
    case kPaletteHighlightChanged: return 0;
    case kPaletteEndedWithChoice: OnEnded(true, static_cast<COLORREF>(wParam)); return 0;
    case kPaletteEndedWithoutChoice: OnEnded(false, static_cast<COLORREF>(wParam)); return 0;
    case WM_SETFOCUS: Raise(Event::GotFocus); break;
    case WM_KILLFOCUS: Raise(Event::LostFocus); break;
    default: break;
    }
    return CallClassProc(msg, wParam, lParam);
}

}  // namespace note
