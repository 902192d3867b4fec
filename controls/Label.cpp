#include "controls/Label.h"

#include "controls/ChildWindow.h"
#include "controls/drawing/Bmp.h"
#include "controls/drawing/Gradient.h"
#include "win/WindowCalls.h"

namespace note {

UINT LabelTextFormat(HAlign hAlign, VAlign vAlign, bool wordWrap) {
    UINT format = DT_NOPREFIX;
    format |= hAlign == HAlign::Centre ? DT_CENTER : hAlign == HAlign::Right ? DT_RIGHT : DT_LEFT;
    if (wordWrap) return format | DT_WORDBREAK | DT_VCENTER;
    format |= DT_SINGLELINE;
    if (vAlign == VAlign::Centre) format |= DT_VCENTER;
    if (vAlign == VAlign::Bottom) format |= DT_BOTTOM;
    return format;
}

TextEffectPasses PassesFor(TextEffect effect) {
    TextEffectPasses p;
    switch (effect) {
    case TextEffect::Engraved: p = {true, RGB(255, 255, 255), {1, 1}, {0, 0}}; break;
    case TextEffect::Embossed: p = {true, RGB(255, 255, 255), {0, 0}, {1, 1}}; break;
    case TextEffect::Shadow: p = {true, RGB(0, 0, 0), {2, 2}, {0, 0}}; break;
    default: break;
    }
    return p;
}

RECT PictureRect(const RECT& r, SIZE picture, PicturePlacement placement) {
    LONG left = r.left, top = r.top;
    if (placement == PicturePlacement::Centred) {
        // A picture larger than r gets a negative offset: one 50 wide in 40 starts at r.left - 5,
        // and the clip region set in OnPaint cuts off both sides.
        left += ((r.right - r.left) - picture.cx) / 2;
        top += ((r.bottom - r.top) - picture.cy) / 2;
    }
    return RECT{left, top, left + picture.cx, top + picture.cy};
}

// The hollow background brush: erasing draws nothing, all drawing happens in the paint handler.
ClassLook Label::Look() {
    return {CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)),
            LoadCursor(nullptr, IDC_ARROW)};
}

std::unique_ptr<Label> Label::Create(const ControlPlace& place, const LabelSettings& settings) {
    std::unique_ptr<Label> label(new Label(settings));
    const RECT& r = place.rect;
    HWND hwnd = label->CreateBoundWindow(0, label->settings_.Caption.c_str(), WS_CHILD | WS_CLIPSIBLINGS | place.styles,
                                         r.left, r.top, r.right - r.left, r.bottom - r.top, place.parent,
                                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(place.id)));
    if (!hwnd) return nullptr;
    // Only possible once the window exists, because ApplyBorder works on hwnd_.
    label->ApplyBorder();
    return label;
}

LRESULT Label::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_PAINT: OnPaint(); return 0;
    case WM_NCDESTROY: {
        const HWND hwnd = hwnd_;
        // Cleared before the last default handling, so that a Repaint or ApplyBorder called
        // afterwards finds no window and does nothing.
        hwnd_ = nullptr;
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    default: return DefWindowProcA(hwnd_, msg, wParam, lParam);
    }
}

void Label::OnPaint() {
    PaintScope paint(hwnd_);
    const RECT u = paint.Area();
    if (IsRectEmpty(&u)) return;
    HDC dc = paint.Dc();
    RECT r;
    GetClientRect(hwnd_, &r);

    if (settings_.Border == ControlBorder::GradientFrame && settings_.FrameWidth > 0) {
        const std::vector<COLORREF> colors = FilledSlots(settings_.FrameColors);
        if (colors.size() >= 2 && PaintMesh(dc, FrameGradient(r, settings_.FrameWidth, colors))) {
            InflateRect(&r, -settings_.FrameWidth, -settings_.FrameWidth);
        }
    }

    RECT box;
    IntersectRect(&box, &u, &r);
    Region g(CreateRectRgnIndirect(&box));
    SelectClipRgn(dc, g.Get());

    bool covered = false;
    if (!settings_.Picture.empty()) {
        if (!DrawPicture(dc, r, g.Get())) {
            settings_.Picture.clear();
            picture_.reset();
        }
    } else if (settings_.GradientMode != GradientMode::None) {
        const std::vector<COLORREF> colors = FilledSlots(settings_.GradientColors);
        covered = colors.size() >= 2 && PaintMesh(dc, BackgroundGradient(r, settings_.GradientMode, colors));
    }
    RECT left;
    if (!covered && GetRgnBox(g.Get(), &left) != NULLREGION) {
        const COLORREF old = SetDCBrushColor(dc, ResolveBackColor(settings_.BackColor));
        FillRgn(dc, g.Get(), static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
        SetDCBrushColor(dc, old);
    }

    DrawCaption(dc, r);
    SelectClipRgn(dc, nullptr);
}

bool Label::DrawPicture(HDC dc, const RECT& r, HRGN g) {
    if (!picture_) {
        std::optional<DecodedImage> image = DecodeBmp(settings_.Picture);
        if (!image) return false;
        Bitmap bitmap = MakeColorBitmap(*image);
        if (!bitmap) return false;
        picture_ = DecodedPicture{std::move(bitmap), SIZE{image->Width, image->Height}};
    }
    RECT drawn = r;
    if (settings_.PictureMode == PicturePlacement::Tiled) {
        Brush pattern(CreatePatternBrush(picture_->bitmap.Get()));
        POINT oldOrigin;
        // Pattern brushes are aligned to the DC's brush origin, so without this the tiles would
        // not start at r's corner once a frame has moved it inwards.
        SetBrushOrgEx(dc, r.left, r.top, &oldOrigin);
        FillRect(dc, &r, pattern.Get());
        SetBrushOrgEx(dc, oldOrigin.x, oldOrigin.y, nullptr);
    } else {
        const RECT at = PictureRect(r, picture_->size, settings_.PictureMode);
        MemoryDc source(dc);
        SelectScope withPicture(source.Get(), picture_->bitmap.Get());
        BitBlt(dc, at.left, at.top, picture_->size.cx, picture_->size.cy, source.Get(), 0, 0, SRCCOPY);
        IntersectRect(&drawn, &at, &r);
    }
    Region cover(CreateRectRgnIndirect(&drawn));
    // Takes the picture's area out of g, or the flat fill that follows in OnPaint would paint over
    // it.
    CombineRgn(g, g, cover.Get(), RGN_DIFF);
    return true;
}

void Label::DrawCaption(HDC dc, const RECT& r) {
    // The window's text is what gets drawn, not settings_.Caption.
    const std::string text = WindowText(hwnd_);
    if (text.empty()) return;

    // Made for this paint only and deleted at its end.
    note::Font font = FontFromStored(settings_.Font);
    // Declared after font so that it ends first: the font must be out of the DC before it is
    // deleted.
    SelectScope selected(dc, FontOrDefault(font));
    const UINT format = LabelTextFormat(settings_.HAlign, settings_.VAlign, settings_.WordWrap);
    TextModeScope transparent(dc, TRANSPARENT);
    const COLORREF oldColor = GetTextColor(dc);
    const TextEffectPasses passes = PassesFor(settings_.TextEffect);
    if (passes.Extra) {
        RECT extra = r;
        OffsetRect(&extra, passes.ExtraShift.x, passes.ExtraShift.y);
        ::SetTextColor(dc, passes.ExtraColor);
        DrawTextA(dc, text.c_str(), -1, &extra, format);
    }
    RECT caption = r;
    OffsetRect(&caption, passes.CaptionShift.x, passes.CaptionShift.y);
    ::SetTextColor(dc, settings_.TextColor);
    DrawTextA(dc, text.c_str(), -1, &caption, format);
    ::SetTextColor(dc, oldColor);
}

void Label::ApplyBorder() {
    if (!hwnd_) return;
    DWORD style = 0, exStyle = 0;
    BorderStyles(settings_.Border, style, exStyle);
    ApplyFrameStyles(hwnd_, style, exStyle);
}

void Label::SetBackColor(COLORREF color) {
    settings_.BackColor = color;
    if (hwnd_) InvalidateRect(hwnd_, nullptr, FALSE);
}

}  // namespace note
