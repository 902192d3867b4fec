#pragma once
// Owners for GDI and USER objects, so nothing leaks on any path.
#include <windows.h>

#include <utility>

namespace note {

// Live objects made through these owners; tests read it to show that nothing is left behind.
struct HandleCount {
    static long& Live() {
        static long live = 0;
        return live;
    }
};

template <typename H>
class GdiObject {
public:
    GdiObject() = default;
    explicit GdiObject(H handle) : handle_(handle) {
        if (handle_) ++HandleCount::Live();
    }
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;
    GdiObject(GdiObject&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    GdiObject& operator=(GdiObject&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, nullptr);
        }
        return *this;
    }
    ~GdiObject() { Reset(); }

    void Reset(H handle = nullptr) {
        if (handle_) {
            DeleteObject(handle_);
            --HandleCount::Live();
        }
        handle_ = handle;
        if (handle_) ++HandleCount::Live();
    }
    H Get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }

private:
    H handle_ = nullptr;
};

using Brush = GdiObject<HBRUSH>;
using Font = GdiObject<HFONT>;
using Pen = GdiObject<HPEN>;
using Region = GdiObject<HRGN>;
using Palette = GdiObject<HPALETTE>;
using Bitmap = GdiObject<HBITMAP>;

// An icon (DestroyIcon, not DeleteObject), destroyed with its owner.
class IconHandle {
public:
    IconHandle() = default;
    explicit IconHandle(HICON icon) : icon_(icon) {}
    IconHandle(const IconHandle&) = delete;
    IconHandle& operator=(const IconHandle&) = delete;
    IconHandle(IconHandle&& other) noexcept : icon_(std::exchange(other.icon_, nullptr)) {}
    IconHandle& operator=(IconHandle&& other) noexcept {
        if (this != &other) {
            if (icon_) DestroyIcon(icon_);
            icon_ = std::exchange(other.icon_, nullptr);
        }
        return *this;
    }
    ~IconHandle() {
        if (icon_) DestroyIcon(icon_);
    }
    HICON Get() const { return icon_; }

private:
    HICON icon_ = nullptr;
};

// Selects an object into a DC for the scope and puts the previous one back.
class SelectScope {
public:
    SelectScope(HDC dc, HGDIOBJ object) : dc_(dc), old_(SelectObject(dc, object)) {}
    SelectScope(const SelectScope&) = delete;
    SelectScope& operator=(const SelectScope&) = delete;
    ~SelectScope() {
        if (old_) SelectObject(dc_, old_);
    }

private:
    HDC dc_;
    HGDIOBJ old_;
};

// Selects a logical palette for the scope (SelectPalette is not SelectObject).
class PaletteScope {
public:
    PaletteScope(HDC dc, HPALETTE palette) : dc_(dc), old_(SelectPalette(dc, palette, FALSE)) {
        RealizePalette(dc);
    }
    PaletteScope(const PaletteScope&) = delete;
    PaletteScope& operator=(const PaletteScope&) = delete;
    ~PaletteScope() {
        if (old_) SelectPalette(dc_, old_, FALSE);
    }

private:
    HDC dc_;
    HPALETTE old_;
};

// BeginPaint/EndPaint around a paint handler.
class PaintScope {
public:
    explicit PaintScope(HWND hwnd) : hwnd_(hwnd) { dc_ = BeginPaint(hwnd, &ps_); }
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;
    ~PaintScope() { EndPaint(hwnd_, &ps_); }
    HDC Dc() const { return dc_; }
    const RECT& Area() const { return ps_.rcPaint; }

private:
    HWND hwnd_;
    HDC dc_;
    PAINTSTRUCT ps_{};
};

// A DC borrowed with GetDC, released with ReleaseDC.
class WindowDc {
public:
    explicit WindowDc(HWND hwnd) : hwnd_(hwnd), dc_(GetDC(hwnd)) {}
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    ~WindowDc() {
        if (dc_) ReleaseDC(hwnd_, dc_);
    }
    HDC Get() const { return dc_; }

private:
    HWND hwnd_;
    HDC dc_;
};

// A memory DC compatible with another, deleted at the end of the scope.
class MemoryDc {
public:
    explicit MemoryDc(HDC like) : dc_(CreateCompatibleDC(like)) {}
    MemoryDc(const MemoryDc&) = delete;
    MemoryDc& operator=(const MemoryDc&) = delete;
    ~MemoryDc() {
        if (dc_) DeleteDC(dc_);
    }
    HDC Get() const { return dc_; }

private:
    HDC dc_;
};

// Saves the whole state of a DC for the scope and restores it at the end.
class SavedDcScope {
public:
    explicit SavedDcScope(HDC dc) : dc_(dc), saved_(SaveDC(dc)) {}
    SavedDcScope(const SavedDcScope&) = delete;
    SavedDcScope& operator=(const SavedDcScope&) = delete;
    ~SavedDcScope() { RestoreDC(dc_, saved_); }  // a failed save (0) restores nothing

private:
    HDC dc_;
    int saved_;
};

// Sets the DC's background mode for the scope.
class TextModeScope {
public:
    TextModeScope(HDC dc, int mode) : dc_(dc), oldMode_(SetBkMode(dc, mode)) {}
    TextModeScope(const TextModeScope&) = delete;
    TextModeScope& operator=(const TextModeScope&) = delete;
    ~TextModeScope() { SetBkMode(dc_, oldMode_); }

private:
    HDC dc_;
    int oldMode_;
};

}  // namespace note
