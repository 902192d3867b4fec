#pragma once
// The pop-up a colour picker opens: the grid of colours, the optional "transparent" entry and the
// entry that opens the system's colour dialog. It tells its picker what happens with three private
// messages and frees itself once it has ended.
#include <windows.h>

#include <string>

#include "controls/Tooltip.h"
#include "controls/palette/PaletteColors.h"
#include "controls/palette/PaletteEntry.h"
#include "controls/palette/PaletteLayout.h"
#include "win/BoundWindow.h"
#include "win/GdiObject.h"

namespace note {

// Sent from the palette to its picker's window; wParam carries the colour.
constexpr UINT kPaletteHighlightChanged = WM_APP + 0x200;
constexpr UINT kPaletteEndedWithChoice = WM_APP + 0x201;
constexpr UINT kPaletteEndedWithoutChoice = WM_APP + 0x202;

struct PaletteRequest {
    HWND Picker = nullptr;  // owner, and where the messages go
    POINT Corner{};         // top-left corner in screen coordinates
    COLORREF InitialColor = 0;
    std::string TransparentText;  // empty: no transparent entry
    std::string CustomText;       // empty: no custom entry
};

// The entry that matches the colour a palette opens with.
PaletteEntry ChosenEntry(COLORREF initial, const PaletteEntries& entries);

class PaletteWindow : public BoundWindow<PaletteWindow> {
public:
    // Opens the palette; null when its window cannot be made. It owns itself from here on.
    static HWND Open(const PaletteRequest& request);
    // The custom colours of the colour dialog, one table for the whole process.
    static COLORREF* CustomColors();

    PaletteWindow(const PaletteWindow&) = delete;
    PaletteWindow& operator=(const PaletteWindow&) = delete;

    const PaletteLayout& Layout() const { return layout_; }
    PaletteEntry Highlighted() const { return highlighted_; }
    PaletteEntry Chosen() const { return chosen_; }
    bool DialogOpen() const { return dialogOpen_; }

private:
    friend class BoundWindow<PaletteWindow>;
    static constexpr char kClassName[] = "NotePaletteWindow";

    explicit PaletteWindow(const PaletteRequest& request);
    static ClassLook Look();
    ~PaletteWindow() = default;
    // Counts the palette's messages on the stack, and frees it once the last has returned.
    LRESULT Route(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);

    void OnCreated();
    void MakeFontAndPalette();
    void SizeAndPlace();
    void AddTooltips();
    void RelayToTooltip(UINT msg, WPARAM wParam, LPARAM lParam);
    void OnPaint();
    void OnMouse(UINT msg, POINT client);
    void OnKeyDown(UINT vk);
    void ChangeHighlight(PaletteEntry entry);
    void RedrawEntry(PaletteEntry entry);
    void End(bool withChoice);
    void OnDestroy();

    void DrawCell(HDC dc, int index) const;
    void DrawTransparentEntry(HDC dc) const;
    void DrawCustomEntry(HDC dc) const;
    void DrawEntryText(HDC dc, const std::string& text, RECT box) const;
    UINT EdgeOf(PaletteEntry entry) const;
    int FillOf(PaletteEntry entry, int chosenColor) const;

    HWND hwnd_ = nullptr;
    PaletteRequest request_;
    PaletteLayout layout_;
    COLORREF result_ = 0;
    PaletteEntry highlighted_ = kNoEntry;
    PaletteEntry chosen_ = kNoEntry;
    bool pressSeen_ = false;
    bool dialogOpen_ = false;
    bool ending_ = false;
    bool windowGoing_ = false;  // WM_DESTROY has come: the window is on its way out already
    bool destroyed_ = false;
    int depth_ = 0;  // messages of this window on the stack; the object is freed when it falls to 0
    Font font_;
    Palette palette_;
    Pen shadowPen_;
    Brush cellBrushes_[kPaletteCellCount];
    Tooltip tooltip_;
};

}  // namespace note
