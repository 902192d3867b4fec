#include "controls/palette/PaletteWindow.h"

#include <commctrl.h>
#include <commdlg.h>
#include <windowsx.h>

#include <cstddef>
#include <optional>
#include <vector>

#include "controls/palette/PaletteColors.h"
#include "controls/palette/PaletteNavigation.h"
#include "win/SystemLibrary.h"

namespace note {

namespace {
// Older systems reject the size of the structure with the padded-border field.
Font MessageFont() {
    NONCLIENTMETRICSA metrics{};
    metrics.cbSize = offsetof(NONCLIENTMETRICSA, iPaddedBorderWidth);
    if (!SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0)) return Font();
    return Font(CreateFontIndirectA(&metrics.lfMessageFont));
}

Palette CellPalette() {
    std::vector<unsigned char> buffer(offsetof(LOGPALETTE, palPalEntry) + kPaletteCellCount * sizeof(PALETTEENTRY));
    auto* log = reinterpret_cast<LOGPALETTE*>(buffer.data());
    log->palVersion = 0x300;
    log->palNumEntries = kPaletteCellCount;
    for (int i = 0; i < kPaletteCellCount; ++i) {
        COLORREF c = kPaletteColors[i].Color;
        log->palPalEntry[i] = {GetRValue(c), GetGValue(c), GetBValue(c), 0};
    }
    return Palette(CreatePalette(log));
}
}  // namespace

PaletteEntry ChosenEntry(COLORREF initial, const PaletteEntries& entries) {
    // 0xFFFFFFFF is no colour at all (CLR_INVALID): nothing in the palette is marked as chosen.
    if (initial == 0xFFFFFFFF) return kNoEntry;
    if (initial == kTransparentColor && entries.Transparent) return kTransparentEntry;
    for (int i = 0; i < kPaletteCellCount; ++i) {
        if (kPaletteColors[i].Color == initial) return i;
    }
    return entries.Custom ? kCustomEntry : kNoEntry;
}

COLORREF* PaletteWindow::CustomColors() {
    static COLORREF colors[16] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
                                  0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
    return colors;
}

PaletteWindow::PaletteWindow(const PaletteRequest& request) : request_(request), result_(request.InitialColor) {}

ClassLook PaletteWindow::Look() {
    return {CS_CLASSDC | CS_SAVEBITS | CS_HREDRAW | CS_VREDRAW,
            reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1)), nullptr};
}

HWND PaletteWindow::Open(const PaletteRequest& request) {
    auto* self = new PaletteWindow(request);
    // Held like a message on the stack, so a destruction during the set-up cannot free it under us.
    self->depth_ = 1;
    self->MakeFontAndPalette();
    HWND hwnd = self->CreateBoundWindow(0, "", WS_POPUP | WS_VISIBLE, request.Corner.x, request.Corner.y, 100, 100,
                                        request.Picker);
    if (hwnd) self->OnCreated();
    const bool gone = !hwnd || self->destroyed_;
    if (--self->depth_ == 0 && gone) {
        delete self;
        return nullptr;
    }
    return hwnd;
}

void PaletteWindow::MakeFontAndPalette() {
    font_ = MessageFont();
    palette_ = CellPalette();
    shadowPen_.Reset(CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW)));
    for (int i = 0; i < kPaletteCellCount; ++i) {
        // Palette-relative, so on a palette display each cell shows its own entry of the cell palette.
        const COLORREF c = kPaletteColors[i].Color;
        cellBrushes_[i].Reset(CreateSolidBrush(PALETTERGB(GetRValue(c), GetGValue(c), GetBValue(c))));
    }
}

void PaletteWindow::OnCreated() {
    SizeAndPlace();
    AddTooltips();
    chosen_ = ChosenEntry(request_.InitialColor, layout_.Entries);
    SetCapture(hwnd_);
}

void PaletteWindow::SizeAndPlace() {
    PaletteEntries entries;
    entries.Transparent = !request_.TransparentText.empty();
    entries.Custom = !request_.CustomText.empty();
    SIZE largest{0, 0};
    {
        WindowDc dc(hwnd_);
        SelectScope font(dc.Get(), font_ ? font_.Get() : GetStockObject(DEFAULT_GUI_FONT));
        for (const std::string* text : {&request_.TransparentText, &request_.CustomText}) {
            if (text->empty()) continue;
            SIZE size{};
            GetTextExtentPoint32A(dc.Get(), text->c_str(), static_cast<int>(text->size()), &size);
            if (size.cx > largest.cx) largest.cx = size.cx;
            if (size.cy > largest.cy) largest.cy = size.cy;
        }
    }
    layout_ = LayOutPalette(GetSystemMetrics(SM_CXEDGE), largest, entries);
    SIZE screen{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    RECT r = PlacePaletteOnScreen(request_.Corner, layout_.Width, layout_.Height, screen);
    MoveWindow(hwnd_, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
}

void PaletteWindow::AddTooltips() {
    tooltip_ = Tooltip(hwnd_, 0, TTS_NOPREFIX);
    for (int i = 0; i < kPaletteCellCount; ++i) tooltip_.AddTool(1, layout_.Cell(i), kPaletteColors[i].Name);
}

void PaletteWindow::RelayToTooltip(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!tooltip_) return;
    MSG relayed{hwnd_, msg, wParam, lParam, GetTickCount(), {}};
    GetCursorPos(&relayed.pt);
    tooltip_.Relay(relayed);
}

LRESULT PaletteWindow::Route(UINT msg, WPARAM wParam, LPARAM lParam) {
    ++depth_;
    LRESULT result = HandleMessage(msg, wParam, lParam);
    if (--depth_ == 0 && destroyed_) delete this;
    return result;
}

LRESULT PaletteWindow::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    RelayToTooltip(msg, wParam, lParam);
    switch (msg) {
    case WM_PAINT: OnPaint(); return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP: OnMouse(msg, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}); return 0;
    case WM_KEYDOWN: OnKeyDown(static_cast<UINT>(wParam)); return 0;
    case WM_ACTIVATEAPP:
        if (!wParam && !dialogOpen_) End(false);
        return 0;
    case WM_KILLFOCUS:
        if (GetCapture() == hwnd_) ReleaseCapture();
        return 0;
    case WM_QUERYNEWPALETTE: InvalidateRect(hwnd_, nullptr, TRUE); return TRUE;
    case WM_PALETTECHANGED:
        if (reinterpret_cast<HWND>(wParam) != hwnd_) InvalidateRect(hwnd_, nullptr, TRUE);
        return 0;
    // However else the palette goes (Alt+F4, a close request, its owner going), it ends first,
    // as Esc ends it, so the picker is never left dropped down.
    case WM_CLOSE: End(false); return 0;
    case WM_DESTROY:
        windowGoing_ = true;
        if (!ending_) End(false);
        OnDestroy();
        return 0;
    case WM_NCDESTROY:
        destroyed_ = true;
        break;
    default: break;
    }
    return DefWindowProcA(hwnd_, msg, wParam, lParam);
}

void PaletteWindow::OnDestroy() { tooltip_.Reset(); }

void PaletteWindow::OnMouse(UINT msg, POINT client) {
    PaletteEntry target = PaletteHitTest(layout_, client);
    if (target != kNoEntry && target != highlighted_) ChangeHighlight(target);
    if (msg == WM_LBUTTONDOWN) {
        pressSeen_ = true;
    } else if (msg == WM_LBUTTONUP && pressSeen_) {
        pressSeen_ = false;
        DWORD pos = GetMessagePos();
        POINT screen{GET_X_LPARAM(pos), GET_Y_LPARAM(pos)};
        RECT window;
        GetWindowRect(hwnd_, &window);
        End(PtInRect(&window, screen) != FALSE);
    }
}

void PaletteWindow::OnKeyDown(UINT vk) {
    switch (vk) {
    case VK_RETURN:
    case VK_SPACE: End(true); return;
    case VK_ESCAPE:
        result_ = request_.InitialColor;
        End(false);
        return;
    default: {
        PaletteEntry next = NextEntry(vk, highlighted_, layout_.Entries);
        if (next != kNoEntry) ChangeHighlight(next);
        return;
    }
    }
}

void PaletteWindow::ChangeHighlight(PaletteEntry entry) {
    if (highlighted_ != kNoEntry) {
        PaletteEntry old = highlighted_;
        highlighted_ = kNoEntry;
        RedrawEntry(old);
    }
    highlighted_ = entry;
    RedrawEntry(entry);
    if (entry == kTransparentEntry) result_ = kTransparentColor;
    if (IsCell(entry)) result_ = kPaletteColors[entry].Color;
    COLORREF carried = entry == kCustomEntry ? request_.InitialColor : result_;
    if (IsWindow(request_.Picker)) SendMessageA(request_.Picker, kPaletteHighlightChanged, carried, 0);
}

void PaletteWindow::RedrawEntry(PaletteEntry entry) {
    RECT r = layout_.EntryRect(entry);
    InvalidateRect(hwnd_, &r, TRUE);
    UpdateWindow(hwnd_);
}

void PaletteWindow::End(bool withChoice) {
    if (ending_) return;
    ending_ = true;
    ReleaseCapture();
    if (withChoice && highlighted_ == kCustomEntry) {
        CHOOSECOLORA dialog{};
        dialog.lStructSize = sizeof dialog;
        dialog.hwndOwner = hwnd_;
        dialog.rgbResult = request_.InitialColor;
        dialog.lpCustColors = CustomColors();
        dialog.Flags = CC_ANYCOLOR | (request_.InitialColor != 0 ? CC_RGBINIT : 0);
        dialogOpen_ = true;
        BOOL ok = ChooseColorFromSystem(dialog);
        dialogOpen_ = false;
        if (ok) {
            result_ = dialog.rgbResult;
        } else {
            withChoice = false;
        }
    }
    if (!withChoice) result_ = request_.InitialColor;
    if (IsWindow(request_.Picker)) {
        SendMessageA(request_.Picker, withChoice ? kPaletteEndedWithChoice : kPaletteEndedWithoutChoice, result_, 0);
    }
    if (!windowGoing_) DestroyWindow(hwnd_);
}

// ---- painting

UINT PaletteWindow::EdgeOf(PaletteEntry entry) const {
    if (entry == highlighted_) return BDR_RAISEDINNER;
    return entry == chosen_ ? BDR_SUNKENOUTER : 0;
}

int PaletteWindow::FillOf(PaletteEntry entry, int chosenColor) const {
    return entry == chosen_ && entry != highlighted_ ? chosenColor : COLOR_BTNFACE;
}

void PaletteWindow::OnPaint() {
    PaintScope paint(hwnd_);
    HDC dc = paint.Dc();
    if (layout_.Entries.Transparent) DrawTransparentEntry(dc);
    for (int i = 0; i < kPaletteCellCount; ++i) DrawCell(dc, i);
    if (layout_.Entries.Custom) DrawCustomEntry(dc);
    RECT client;
    GetClientRect(hwnd_, &client);
    DrawEdge(dc, &client, EDGE_RAISED, BF_RECT);
}

void PaletteWindow::DrawCell(HDC dc, int index) const {
    RECT c = layout_.Cell(index);
    std::optional<PaletteScope> palette;
    if (GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE) palette.emplace(dc, palette_.Get());
    FillRect(dc, &c, GetSysColorBrush(FillOf(index, COLOR_3DHIGHLIGHT)));
    if (UINT edge = EdgeOf(index)) DrawEdge(dc, &c, edge, BF_RECT);
    const int inset = layout_.Margin + 1;
    InflateRect(&c, -inset, -inset);
    SelectScope brush(dc, cellBrushes_[index].Get());
    SelectScope pen(dc, shadowPen_.Get());
    Rectangle(dc, c.left, c.top, c.right, c.bottom);
}

void PaletteWindow::DrawTransparentEntry(HDC dc) const {
    const int m = layout_.Margin;
    RECT t = layout_.Transparent;
    FillRect(dc, &t, GetSysColorBrush(COLOR_BTNFACE));
    RECT inner = t;
    InflateRect(&inner, -1, -1);
    FillRect(dc, &inner, GetSysColorBrush(FillOf(kTransparentEntry, COLOR_3DLIGHT)));
    InflateRect(&inner, -2 * m, -2 * m);
    {
        SelectScope brush(dc, GetStockObject(NULL_BRUSH));
        SelectScope pen(dc, shadowPen_.Get());
        Rectangle(dc, inner.left, inner.top, inner.right, inner.bottom);
    }
    if (UINT edge = EdgeOf(kTransparentEntry)) DrawEdge(dc, &t, edge, BF_RECT);
    DrawEntryText(dc, request_.TransparentText, t);
}

void PaletteWindow::DrawCustomEntry(HDC dc) const {
    const int m = layout_.Margin;
    const RECT k = layout_.Custom;
    RECT box = k;
    box.top += 2 * m;
    FillRect(dc, &box, GetSysColorBrush(COLOR_BTNFACE));
    const int left = k.left + 2 * m;
    const int right = left + (k.right - k.left - 4 * m);
    RECT shadow{left, k.top, right, k.top + 1};
    RECT light{left, k.top + 1, right, k.top + 2};
    FillRect(dc, &shadow, GetSysColorBrush(COLOR_BTNSHADOW));
    FillRect(dc, &light, GetSysColorBrush(COLOR_BTNHIGHLIGHT));
    RECT inner = box;
    InflateRect(&inner, -1, -1);
    FillRect(dc, &inner, GetSysColorBrush(FillOf(kCustomEntry, COLOR_3DLIGHT)));
    if (UINT edge = EdgeOf(kCustomEntry)) DrawEdge(dc, &box, edge, BF_RECT);
    DrawEntryText(dc, request_.CustomText, box);
}

void PaletteWindow::DrawEntryText(HDC dc, const std::string& text, RECT box) const {
    SelectScope font(dc, font_ ? font_.Get() : GetStockObject(DEFAULT_GUI_FONT));
    TextModeScope mode(dc, TRANSPARENT);
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

}  // namespace note
