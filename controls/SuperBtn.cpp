/*
 * Turns a standard BUTTON window into an owner-drawn one with its own colours, images, sounds and
 * tooltip. Create makes the window with an ordinary button type, subclasses it, reads the type
 * back into checkBox_ and default_, and only then switches it to BS_OWNERDRAW. From there on these
 * flags and checked_ hold what the owner-drawn class no longer tracks. Messages pass the tooltip
 * relay and reach OnMessage, which keeps the flags up to date and invalidates the window; clicks
 * come in through OnCommand or Click. OnDrawItem combines the flags with the item state into a
 * look and paints it.
 */
#include "controls/SuperBtn.h"

#include <mmsystem.h>

#include <algorithm>

#include "controls/ChildWindow.h"
#include "controls/drawing/Bmp.h"
#include "controls/drawing/Frame3d.h"
#include "win/Colors.h"
#include "win/SystemLibrary.h"
#include "win/WindowCalls.h"

namespace note {

namespace {
// The style bits TakeOverStyle clears so that BS_OWNERDRAW does not mix with the type the button
// was created with.
constexpr LONG_PTR kLowStyleBits = 0x1F;

// Leaves the DC's brush colour changed; OnDrawItem puts the whole DC state back at its end.
void FillSolid(HDC dc, const RECT& r, COLORREF color) {
    SetDCBrushColor(dc, color);
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}
}  // namespace

// An image that cannot be decoded is dropped.
std::optional<SuperBtn::Image> SuperBtn::LoadImageData(const SuperBtnImage& source) {
    if (source.Data.empty()) return std::nullopt;
    std::optional<DecodedImage> decoded = DecodeBmp(source.Data);
    if (!decoded) return std::nullopt;
    const std::vector<bool> mask = TransparencyMask(*decoded, source.Transparent);
    Image image{MakeColorBitmap(*decoded, &mask), MakeMaskBitmap(decoded->Width, decoded->Height, mask),
                SIZE{decoded->Width, decoded->Height}};
    // Both bitmaps are needed by DrawImage, so an image with only one of them counts as no image.
    if (!image.color || !image.mask) return std::nullopt;
    return image;
}

SuperBtn::SuperBtn(const SuperBtnSettings& settings) : settings_(settings) {
    colors_.NormalText = settings.NormalTextColor;
    // Resolved once, here. With SystemColors on, OnDrawItem replaces the whole set before each
    // drawing.
    colors_.NormalBack = ResolveBackColor(settings.NormalBackColor);
    colors_.HotText = settings.HotTextColor;
    colors_.HotBack = ResolveBackColor(settings.HotBackColor);
    colors_.FocusText = settings.FocusTextColor;
    colors_.FocusBack = ResolveBackColor(settings.FocusBackColor);
    normalImage_ = LoadImageData(settings.NormalImage);
    hotImage_ = LoadImageData(settings.HotImage);
    disabledImage_ = LoadImageData(settings.DisabledImage);
}

std::unique_ptr<SuperBtn> SuperBtn::Create(const ControlPlace& place, const SuperBtnSettings& settings) {
    std::unique_ptr<SuperBtn> button(new SuperBtn(settings));
    // CheckBox wins over DefaultButton when both are set.
    DWORD type = settings.CheckBox ? BS_CHECKBOX : settings.DefaultButton ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    HWND hwnd = CreateChildWindow("BUTTON", settings.Caption.c_str(), WS_CHILD | WS_CLIPSIBLINGS | place.styles | type,
                                  place);
    if (!hwnd) return nullptr;
    button->Attach(hwnd);
    button->Subclass();
    button->TakeOverStyle();
    // checkBox_ is known only after TakeOverStyle, and a CheckState given to a plain push button
    // is ignored.
    button->checked_ = button->checkBox_ && settings.CheckState;
    button->font_ = FontFromStored(settings.Font);
    // The window keeps only the handle it is sent, so font_ has to live as long as the window uses
    // it.
    SendMessageA(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(FontOrDefault(button->font_)), TRUE);
    if (!settings.TooltipText.empty()) button->MakeTooltip();
    return button;
}

SuperBtn::~SuperBtn() {
    // A null sound stops the one being played, which may still be reading the bytes in settings_.
    if (playedFromMemory_) PlaySoundFromSystem(nullptr, nullptr, 0);  // the wave bytes go with the button
}

// The style asked for at creation says which mode the button is in; then it becomes owner-drawn.
void SuperBtn::TakeOverStyle() {
    LONG_PTR style = GetWindowLongPtrA(hwnd_, GWL_STYLE);
    // Create asks for type 0, 1 or 2, and of these only BS_CHECKBOX, which is 2, has this bit set.
    // BS_DEFPUSHBUTTON is compared as a whole value under the type mask.
    checkBox_ = (style & BS_CHECKBOX) != 0;
    default_ = (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
    SetWindowLongPtrA(hwnd_, GWL_STYLE, (style & ~kLowStyleBits) | BS_OWNERDRAW);
    SetWindowPos(hwnd_, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void SuperBtn::MakeTooltip() {
    tooltip_ = note::Tooltip(hwnd_, WS_EX_TOPMOST, 0);
    if (!tooltip_) return;
    tooltip_.Activate(false);
    // A tooltip without a maximum width stays on one line; this lets long text wrap.
    tooltip_.SetMaxTipWidth(400);
    RECT client;
    GetClientRect(hwnd_, &client);
    tooltip_.AddTool(1, client, settings_.TooltipText.c_str());
    tooltip_.Activate(true);
}

void SuperBtn::Relay(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!tooltip_ || msg < WM_MOUSEFIRST || msg > WM_MOUSELAST) return;
    // The tooltip wants a whole MSG, but a window procedure gets only its parts, so the time and
    // the screen position are fetched again.
    MSG relayed{hwnd_, msg, wParam, lParam, static_cast<DWORD>(GetMessageTime()), {}};
    const DWORD pos = GetMessagePos();
    // The casts keep the sign for monitors left of or above the primary one: 0xFFF6 must become
    // -10, not 65526.
    relayed.pt = POINT{static_cast<short>(LOWORD(pos)), static_cast<short>(HIWORD(pos))};
    tooltip_.Relay(relayed);
}

LRESULT SuperBtn::OnSubclassedMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCDESTROY) {
        // The class tears down first, while the button is still attached; after Detach nothing
        // more is done with the window.
        const LRESULT result = CallClassProc(msg, wParam, lParam);
        Detach();
        return result;
    }
    Relay(msg, wParam, lParam);
    return OnMessage(msg, wParam, lParam);
}

// The first switch answers messages in place of the class, mostly because an owner-drawn button
// has no default or check state of its own. Everything else goes to the class first, and the
// second switch only reacts to it, so the class's result is what the sender gets.
LRESULT SuperBtn::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_GETDLGCODE: return OnGetDlgCode(wParam, lParam);
    case BM_SETSTYLE: return OnSetStyle(wParam, lParam);
    case BM_SETCHECK: OnSetCheck(wParam); return 0;
    case BM_GETCHECK: return checked_ ? BST_CHECKED : BST_UNCHECKED;
    default: break;
    }
    const LRESULT result = CallClassProc(msg, wParam, lParam);
    switch (msg) {
    case WM_MOUSEMOVE:
        OnMouseMove(wParam, POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
        break;
    case WM_MOUSELEAVE:
    case WM_CANCELMODE: EndHot(); break;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) EndHot();
        break;
    case WM_ENABLE:
        if (!wParam) OnDisabled();
        break;
    case WM_SETFOCUS: Raise(Event::GotFocus); break;
    case WM_KILLFOCUS:
        // Disabling takes the focus away before WM_ENABLE arrives; remember that it was ours.
        focusTakenByDisable_ = !wParam && (GetWindowLongPtrA(hwnd_, GWL_STYLE) & WS_DISABLED);
        EndHot();
        Raise(Event::LostFocus);
        break;
    default: break;
    }
    return result;
}

void SuperBtn::OnMouseMove(WPARAM keys, POINT client) {
    if (!LightsUp(settings_.ButtonStyle) || !hwnd_) return;
    POINT screen = client;
    ClientToScreen(hwnd_, &screen);
    HWND under = WindowFromPoint(screen);
    // A press that began elsewhere does not light the button up.
    if ((keys & MK_LBUTTON) && !hot_) return;
    // During a press the button holds the mouse capture, so moves arrive from outside it too.
    // Leaving puts the light out, and coming back with the mouse button still down does not
    // relight it, because hot_ is false by then.
    if (under != hwnd_) {
        EndHot();
        return;
    }
    // Later moves inside the button stop here, so the sound and the leave request happen once per
    // entry.
    if (hot_) return;
    hot_ = true;
    InvalidateRect(hwnd_, nullptr, TRUE);
    Play(settings_.HoverSound);
    // The common controls' _TrackMouseEvent hands this same request on to the system.
    TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd_, 0};
    // The request is used up when WM_MOUSELEAVE arrives, hence a new one each time the button
    // lights up.
    TrackMouseEvent(&track);
}

void SuperBtn::EndHot() {
    // Several messages can report the same end, so a call on an unlit button does nothing.
    if (!LightsUp(settings_.ButtonStyle) || !hot_) return;
    hot_ = false;
    if (hwnd_) InvalidateRect(hwnd_, nullptr, TRUE);
}

// A disabled window cannot keep the keyboard focus: it goes to the next tab stop, else the parent.
void SuperBtn::OnDisabled() {
    EndHot();
    const bool hadFocus = GetFocus() == hwnd_ || focusTakenByDisable_;
    // Used up here, so that a later disabling without the focus does not move the focus.
    focusTakenByDisable_ = false;
    if (!hadFocus) return;
    HWND parent = GetParent(hwnd_);
    HWND next = GetNextDlgTabItem(parent, hwnd_, FALSE);
    // The search can come back to the button itself when there is no other tab stop; the parent
    // takes the focus then.
    SetFocus(next && next != hwnd_ ? next : parent);
}

LRESULT SuperBtn::OnGetDlgCode(WPARAM wParam, LPARAM lParam) {
    LRESULT code = CallClassProc(WM_GETDLGCODE, wParam, lParam);
    // Dialog handling finds the default button through these two bits. Both are cleared and
    // exactly one is set from default_, since the owner-drawn type no longer says which applies.
    code &= ~static_cast<LRESULT>(DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON);
    return code | (default_ ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
}

// Dialog handling sends this message to move the default button around. Passing the type on
// unchanged would end the owner drawing, so BS_DEFPUSHBUTTON only sets default_ and the class is
// given BS_OWNERDRAW in its place. Types other than the two push button ones leave default_ alone.
LRESULT SuperBtn::OnSetStyle(WPARAM style, LPARAM redraw) {
    const WPARAM type = style & BS_TYPEMASK;
    if (type == BS_DEFPUSHBUTTON) default_ = true;
    if (type == BS_PUSHBUTTON) default_ = false;
    return CallClassProc(BM_SETSTYLE, (style & ~static_cast<WPARAM>(BS_TYPEMASK)) | BS_OWNERDRAW, redraw);
}

void SuperBtn::OnSetCheck(WPARAM state) {
    if (!checkBox_) return;
    // There is no third state: indeterminate counts as checked. Unlike a click, setting the state
    // by message raises no event.
    checked_ = state == BST_CHECKED || state == BST_INDETERMINATE;
    InvalidateRect(hwnd_, nullptr, TRUE);
}

bool SuperBtn::OnCommand(WORD code) {
    if (code != BN_CLICKED) return false;
    OnClicked();
    return true;
}

void SuperBtn::OnClicked() {
    Play(settings_.ClickSound);
    if (checkBox_) {
        // Flipped before the event is raised, so a handler that asks Checked() gets the new state.
        checked_ = !checked_;
        if (hwnd_) InvalidateRect(hwnd_, nullptr, TRUE);
    }
    Raise(Event::Click);
}

void SuperBtn::Play(const Bytes& wave) {
    constexpr DWORD kFlags = SND_ASYNC | SND_NODEFAULT | SND_NOWAIT;
    // The built-in sound takes the place of both waves, even when they are empty.
    if (settings_.BuiltinSound) {
        PlaySoundFromSystem(kBuiltinButtonSound, GetModuleHandleA(nullptr), SND_RESOURCE | kFlags);
    } else if (!wave.empty()) {
        // SND_ASYNC returns while the sound still reads these bytes, so the destructor must know
        // to stop it.
        playedFromMemory_ = true;
        PlaySoundFromSystem(reinterpret_cast<const char*>(wave.data()), nullptr, SND_MEMORY | kFlags);
    }
}

void SuperBtn::DrawImage(HDC dc, const Image& image, POINT at) const {
    MemoryDc source(dc);
    {
        // The inner block takes the mask out of the memory DC before the colour bitmap goes in.
        SelectScope withMask(source.Get(), image.mask.Get());
        // Monochrome to colour takes the DC's text and background colours: white keeps, black clears.
        const COLORREF oldText = ::SetTextColor(dc, RGB(0, 0, 0));
        const COLORREF oldBack = SetBkColor(dc, RGB(255, 255, 255));
        BitBlt(dc, at.x, at.y, image.size.cx, image.size.cy, source.Get(), 0, 0, SRCAND);
        ::SetTextColor(dc, oldText);
        SetBkColor(dc, oldBack);
    }
    SelectScope withColor(source.Get(), image.color.Get());
    // Where the mask is white the AND kept the background, and OR with a black source pixel leaves
    // it so; transparent pixels must therefore be black in the colour bitmap. Where the mask is
    // black the AND gave 0, and OR then sets the image's own colour.
    BitBlt(dc, at.x, at.y, image.size.cx, image.size.cy, source.Get(), 0, 0, SRCPAINT);
}

bool SuperBtn::OnDrawItem(const DRAWITEMSTRUCT& item) {
    HDC dc = item.hDC;
    SavedDcScope saved(dc);  // the DC the platform lent for drawing goes back as it was
    // Read at every drawing, so a change of the system colours shows at the next one.
    if (settings_.SystemColors) colors_ = SystemButtonColors(GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNTEXT));
    const ButtonState state = StateOf(item);
    const SuperBtnLookSettings style{settings_.ButtonStyle, settings_.DrawBorder, settings_.FlatFocus,
                                     settings_.PressShift, checkBox_};
    const SuperBtnLook look = LookFor(style, colors_, state);
    SetBkMode(dc, TRANSPARENT);
    // The frame and the focus rectangle follow the plate, while image and caption are laid out in
    // the full item rectangle.
    const RECT plate = DrawPlate(dc, look, item.rcItem);
    DrawFrame(dc, look.Frame, plate);
    const RECT caption = DrawStateImage(dc, state, item.rcItem);
    DrawCaption(dc, look, caption);
    if (look.FocusRect) DrawFocus(dc, plate);
    return true;
}

ButtonState SuperBtn::StateOf(const DRAWITEMSTRUCT& item) const {
    ButtonState state;
    state.Hot = hot_;
    // A checked box looks like a button held down.
    state.Pressed = (item.itemState & ODS_SELECTED) || (checkBox_ && checked_);
    state.Focused = (item.itemState & ODS_FOCUS) != 0;
    state.Disabled = (item.itemState & ODS_DISABLED) != 0;
    state.Default = default_;
    return state;
}

// The plate, inside the black frame when there is one; returns the plate's rectangle.
RECT SuperBtn::DrawPlate(HDC dc, const SuperBtnLook& look, RECT r) {
    if (look.BlackFrame) {
        FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        // The plate starts inside the one-pixel frame: 0,0 to 80,24 becomes 1,1 to 79,23.
        InflateRect(&r, -1, -1);
    }
    if (look.RoundedPlate) {
        // These selections are not undone here; the saved DC state in OnDrawItem covers them.
        SelectObject(dc, GetStockObject(BLACK_PEN));
        SelectObject(dc, GetStockObject(DC_BRUSH));
        SetDCBrushColor(dc, look.Plate);
        RoundRect(dc, r.left, r.top, r.right, r.bottom, 8, 8);
    } else {
        FillSolid(dc, r, look.Plate);
    }
    return r;
}

void SuperBtn::DrawFrame(HDC dc, ButtonFrame frame, const RECT& r) {
    switch (frame) {
    case ButtonFrame::Raised3d: Draw3dRect(dc, r, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW)); break;
    case ButtonFrame::Sunken3d: Draw3dRect(dc, r, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT)); break;
    case ButtonFrame::Shadow1px: FrameRect(dc, &r, GetSysColorBrush(COLOR_BTNSHADOW)); break;
    case ButtonFrame::RaisedEdge: DrawRaisedEdge(dc, r); break;
    case ButtonFrame::None: break;
    }
}

// The image the state picks, if any, placed in c; returns what is left of c for the caption.
RECT SuperBtn::DrawStateImage(HDC dc, const ButtonState& state, RECT c) const {
    // PickImage is told which images exist, and the dereferences below rely on it picking only one
    // of those.
    const ImagePick pick = PickImage(normalImage_.has_value(), hotImage_.has_value(), disabledImage_.has_value(),
                                     checkBox_, state);
    const Image* image = pick == ImagePick::Normal     ? &*normalImage_
                         : pick == ImagePick::Hot      ? &*hotImage_
                         : pick == ImagePick::Disabled ? &*disabledImage_
                                                       : nullptr;
    if (!image) return c;
    const ImagePlacement placed = PlaceImage(c, image->size, settings_.ImageAlign);
    DrawImage(dc, *image, placed.At);
    return placed.Caption;
}

void SuperBtn::DrawCaption(HDC dc, const SuperBtnLook& look, RECT c) const {
    const std::string text = WindowText(hwnd_);
    if (text.empty()) return;
    // Only the caption gets the pressed shift; the image has already been drawn without it.
    OffsetRect(&c, look.Shift.x, look.Shift.y);
    RECT m = c;
    // Only measures: m takes the size of the wrapped text and is then centred by hand, because
    // DrawTextA centres vertically on single lines only.
    DrawTextA(dc, text.c_str(), -1, &m, DT_WORDBREAK | DT_CENTER | DT_CALCRECT);
    m = CentredIn(c, m);
    if (look.Embossed) {
        DrawEmbossedText(dc, text, m, DT_WORDBREAK | DT_CENTER);
        return;
    }
    ::SetTextColor(dc, look.Text);
    DrawTextA(dc, text.c_str(), -1, &m, DT_WORDBREAK | DT_CENTER);
}

void SuperBtn::DrawFocus(HDC dc, const RECT& plate) {
    RECT focus = plate;
    InflateRect(&focus, -3, -3);
    // Drawn by XOR, so a second call on the same rectangle would remove it again.
    DrawFocusRect(dc, &focus);
}

}  // namespace note
