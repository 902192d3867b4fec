#include "tests/support/SystemObjects.h"

#include <windows.h>

#include <cstring>
#include <map>

namespace note::test {
namespace {

// Handle -> how many times it was handed out and not yet freed (a class DC comes back from GetDC
// once per call), and what it is.
struct Entry {
    ObjectKind kind;
    long count;
};

CRITICAL_SECTION g_lock;
std::map<void*, Entry>* g_live = nullptr;

struct Locked {
    Locked() { EnterCriticalSection(&g_lock); }
    ~Locked() { LeaveCriticalSection(&g_lock); }
};

ObjectKind KindOfGdiObject(HGDIOBJ h) {
    switch (GetObjectType(h)) {
    case OBJ_BRUSH: return ObjectKind::Brush;
    case OBJ_PEN:
    case OBJ_EXTPEN: return ObjectKind::Pen;
    case OBJ_FONT: return ObjectKind::Font;
    case OBJ_BITMAP: return ObjectKind::Bitmap;
    case OBJ_REGION: return ObjectKind::Region;
    case OBJ_PAL: return ObjectKind::Palette;
    case OBJ_MEMDC: return ObjectKind::MemoryDc;
    default: return ObjectKind::Other;
    }
}

void Made(void* h, ObjectKind kind) {
    if (!h) return;
    Locked lock;
    auto it = g_live->find(h);
    if (it == g_live->end())
        g_live->emplace(h, Entry{kind, 1});
    else
        ++it->second.count;
}

void MadeGdi(HGDIOBJ h) {
    if (h) Made(h, KindOfGdiObject(h));
}

void Freed(void* h) {
    Locked lock;
    auto it = g_live->find(h);
    if (it != g_live->end() && --it->second.count <= 0) g_live->erase(it);
}

// One pointer to the system's function per redirected import, and the replacement that calls it.
#define NOTE_GDI_MAKER(name, params, args)     \
    decltype(&name) real_##name = nullptr;     \
    auto WINAPI Counted_##name params {        \
        auto made = real_##name args;          \
        MadeGdi(made);                         \
        return made;                           \
    }

NOTE_GDI_MAKER(CreateSolidBrush, (COLORREF c), (c))
NOTE_GDI_MAKER(CreatePatternBrush, (HBITMAP b), (b))
NOTE_GDI_MAKER(CreateBrushIndirect, (const LOGBRUSH* l), (l))
NOTE_GDI_MAKER(CreateHatchBrush, (int s, COLORREF c), (s, c))
NOTE_GDI_MAKER(CreateDIBPatternBrushPt, (const void* p, UINT u), (p, u))
NOTE_GDI_MAKER(CreatePen, (int s, int w, COLORREF c), (s, w, c))
NOTE_GDI_MAKER(CreatePenIndirect, (const LOGPEN* l), (l))
NOTE_GDI_MAKER(ExtCreatePen, (DWORD s, DWORD w, const LOGBRUSH* l, DWORD n, const DWORD* st), (s, w, l, n, st))
NOTE_GDI_MAKER(CreateFontIndirectA, (const LOGFONTA* l), (l))
NOTE_GDI_MAKER(CreateFontIndirectW, (const LOGFONTW* l), (l))
NOTE_GDI_MAKER(CreateFontA,
               (int h, int w, int e, int o, int wt, DWORD i, DWORD u, DWORD s, DWORD cs, DWORD op, DWORD cp,
                DWORD q, DWORD pf, LPCSTR f),
               (h, w, e, o, wt, i, u, s, cs, op, cp, q, pf, f))
NOTE_GDI_MAKER(CreateBitmap, (int w, int h, UINT p, UINT b, const void* bits), (w, h, p, b, bits))
NOTE_GDI_MAKER(CreateBitmapIndirect, (const BITMAP* b), (b))
NOTE_GDI_MAKER(CreateCompatibleBitmap, (HDC dc, int w, int h), (dc, w, h))
NOTE_GDI_MAKER(CreateDIBitmap, (HDC dc, const BITMAPINFOHEADER* h, DWORD i, const void* b, const BITMAPINFO* bi, UINT u),
               (dc, h, i, b, bi, u))
NOTE_GDI_MAKER(CreateDIBSection, (HDC dc, const BITMAPINFO* bi, UINT u, void** bits, HANDLE s, DWORD o),
               (dc, bi, u, bits, s, o))
NOTE_GDI_MAKER(CreateRectRgn, (int l, int t, int r, int b), (l, t, r, b))
NOTE_GDI_MAKER(CreateRectRgnIndirect, (const RECT* r), (r))
NOTE_GDI_MAKER(CreateEllipticRgn, (int l, int t, int r, int b), (l, t, r, b))
NOTE_GDI_MAKER(CreateRoundRectRgn, (int l, int t, int r, int b, int w, int h), (l, t, r, b, w, h))
NOTE_GDI_MAKER(CreatePolygonRgn, (const POINT* p, int n, int m), (p, n, m))
NOTE_GDI_MAKER(ExtCreateRegion, (const XFORM* x, DWORD n, const RGNDATA* d), (x, n, d))
NOTE_GDI_MAKER(CreatePalette, (const LOGPALETTE* p), (p))
NOTE_GDI_MAKER(CreateHalftonePalette, (HDC dc), (dc))
NOTE_GDI_MAKER(CreateCompatibleDC, (HDC dc), (dc))
NOTE_GDI_MAKER(CreateDCA, (LPCSTR d, LPCSTR n, LPCSTR o, const DEVMODEA* m), (d, n, o, m))
NOTE_GDI_MAKER(CreateICA, (LPCSTR d, LPCSTR n, LPCSTR o, const DEVMODEA* m), (d, n, o, m))
#undef NOTE_GDI_MAKER

decltype(&DeleteObject) real_DeleteObject = nullptr;
BOOL WINAPI Counted_DeleteObject(HGDIOBJ h) {
    BOOL ok = real_DeleteObject(h);
    if (ok) Freed(h);
    return ok;
}

decltype(&DeleteDC) real_DeleteDC = nullptr;
BOOL WINAPI Counted_DeleteDC(HDC dc) {
    BOOL ok = real_DeleteDC(dc);
    if (ok) Freed(dc);
    return ok;
}

decltype(&GetDC) real_GetDC = nullptr;
HDC WINAPI Counted_GetDC(HWND w) {
    HDC dc = real_GetDC(w);
    Made(dc, ObjectKind::WindowDc);
    return dc;
}

decltype(&GetWindowDC) real_GetWindowDC = nullptr;
HDC WINAPI Counted_GetWindowDC(HWND w) {
    HDC dc = real_GetWindowDC(w);
    Made(dc, ObjectKind::WindowDc);
    return dc;
}

decltype(&GetDCEx) real_GetDCEx = nullptr;
HDC WINAPI Counted_GetDCEx(HWND w, HRGN r, DWORD f) {
    HDC dc = real_GetDCEx(w, r, f);
    Made(dc, ObjectKind::WindowDc);
    return dc;
}

// A DC of a window with its own or its class's DC is "released" without effect; the caller has
// done its part either way, so every call counts.
decltype(&ReleaseDC) real_ReleaseDC = nullptr;
int WINAPI Counted_ReleaseDC(HWND w, HDC dc) {
    int released = real_ReleaseDC(w, dc);
    Freed(dc);
    return released;
}

decltype(&CreateIconFromResourceEx) real_CreateIconFromResourceEx = nullptr;
HICON WINAPI Counted_CreateIconFromResourceEx(PBYTE b, DWORD s, BOOL i, DWORD v, int cx, int cy, UINT f) {
    HICON icon = real_CreateIconFromResourceEx(b, s, i, v, cx, cy, f);
    if (!(f & LR_SHARED)) Made(icon, ObjectKind::Icon);
    return icon;
}

decltype(&CreateIconIndirect) real_CreateIconIndirect = nullptr;
HICON WINAPI Counted_CreateIconIndirect(ICONINFO* info) {
    HICON icon = real_CreateIconIndirect(info);
    Made(icon, ObjectKind::Icon);
    return icon;
}

decltype(&CopyIcon) real_CopyIcon = nullptr;
HICON WINAPI Counted_CopyIcon(HICON from) {
    HICON icon = real_CopyIcon(from);
    Made(icon, ObjectKind::Icon);
    return icon;
}

void MadeImage(HANDLE image, UINT type, UINT flags) {
    if (!image || (flags & LR_SHARED)) return;
    if (type == IMAGE_BITMAP)
        MadeGdi(image);
    else
        Made(image, ObjectKind::Icon);
}

decltype(&LoadImageA) real_LoadImageA = nullptr;
HANDLE WINAPI Counted_LoadImageA(HINSTANCE i, LPCSTR n, UINT type, int cx, int cy, UINT flags) {
    HANDLE image = real_LoadImageA(i, n, type, cx, cy, flags);
    MadeImage(image, type, flags);
    return image;
}

decltype(&CopyImage) real_CopyImage = nullptr;
HANDLE WINAPI Counted_CopyImage(HANDLE from, UINT type, int cx, int cy, UINT flags) {
    HANDLE image = real_CopyImage(from, type, cx, cy, flags);
    MadeImage(image, type, flags & ~LR_COPYDELETEORG);
    if (image && (flags & LR_COPYDELETEORG)) Freed(from);
    return image;
}

decltype(&DestroyIcon) real_DestroyIcon = nullptr;
BOOL WINAPI Counted_DestroyIcon(HICON icon) {
    BOOL ok = real_DestroyIcon(icon);
    if (ok) Freed(icon);
    return ok;
}

decltype(&DestroyCursor) real_DestroyCursor = nullptr;
BOOL WINAPI Counted_DestroyCursor(HCURSOR cursor) {
    BOOL ok = real_DestroyCursor(cursor);
    if (ok) Freed(cursor);
    return ok;
}

struct Redirect {
    const char* dll;
    const char* name;
    void* replacement;
    void** real;
};

#define NOTE_REDIRECT(dll, name) {dll, #name, reinterpret_cast<void*>(&Counted_##name), reinterpret_cast<void**>(&real_##name)}

const Redirect kRedirects[] = {
    NOTE_REDIRECT("gdi32.dll", CreateSolidBrush),       NOTE_REDIRECT("gdi32.dll", CreatePatternBrush),
    NOTE_REDIRECT("gdi32.dll", CreateBrushIndirect),    NOTE_REDIRECT("gdi32.dll", CreateHatchBrush),
    NOTE_REDIRECT("gdi32.dll", CreateDIBPatternBrushPt), NOTE_REDIRECT("gdi32.dll", CreatePen),
    NOTE_REDIRECT("gdi32.dll", CreatePenIndirect),      NOTE_REDIRECT("gdi32.dll", ExtCreatePen),
    NOTE_REDIRECT("gdi32.dll", CreateFontIndirectA),    NOTE_REDIRECT("gdi32.dll", CreateFontIndirectW),
    NOTE_REDIRECT("gdi32.dll", CreateFontA),            NOTE_REDIRECT("gdi32.dll", CreateBitmap),
    NOTE_REDIRECT("gdi32.dll", CreateBitmapIndirect),   NOTE_REDIRECT("gdi32.dll", CreateCompatibleBitmap),
    NOTE_REDIRECT("gdi32.dll", CreateDIBitmap),         NOTE_REDIRECT("gdi32.dll", CreateDIBSection),
    NOTE_REDIRECT("gdi32.dll", CreateRectRgn),          NOTE_REDIRECT("gdi32.dll", CreateRectRgnIndirect),
    NOTE_REDIRECT("gdi32.dll", CreateEllipticRgn),      NOTE_REDIRECT("gdi32.dll", CreateRoundRectRgn),
    NOTE_REDIRECT("gdi32.dll", CreatePolygonRgn),       NOTE_REDIRECT("gdi32.dll", ExtCreateRegion),
    NOTE_REDIRECT("gdi32.dll", CreatePalette),          NOTE_REDIRECT("gdi32.dll", CreateHalftonePalette),
    NOTE_REDIRECT("gdi32.dll", CreateCompatibleDC),     NOTE_REDIRECT("gdi32.dll", CreateDCA),
    NOTE_REDIRECT("gdi32.dll", CreateICA),              NOTE_REDIRECT("gdi32.dll", DeleteObject),
    NOTE_REDIRECT("gdi32.dll", DeleteDC),               NOTE_REDIRECT("user32.dll", GetDC),
    NOTE_REDIRECT("user32.dll", GetWindowDC),           NOTE_REDIRECT("user32.dll", GetDCEx),
    NOTE_REDIRECT("user32.dll", ReleaseDC),             NOTE_REDIRECT("user32.dll", CreateIconFromResourceEx),
    NOTE_REDIRECT("user32.dll", CreateIconIndirect),    NOTE_REDIRECT("user32.dll", CopyIcon),
    NOTE_REDIRECT("user32.dll", LoadImageA),            NOTE_REDIRECT("user32.dll", CopyImage),
    NOTE_REDIRECT("user32.dll", DestroyIcon),           NOTE_REDIRECT("user32.dll", DestroyCursor),
};
#undef NOTE_REDIRECT

// Points each import of the executable that kRedirects names at its replacement. The functions
// the executable does not import need no redirect: nothing in it can call them.
bool PatchImports() {
    auto* base = reinterpret_cast<BYTE*>(GetModuleHandleA(nullptr));
    auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
    auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (!dir.VirtualAddress) return false;
    int patched = 0;
    for (auto* imp = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress); imp->Name; ++imp) {
        const char* dll = reinterpret_cast<const char*>(base + imp->Name);
        if (!imp->OriginalFirstThunk) continue;  // no names to match by
        auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + imp->OriginalFirstThunk);
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + imp->FirstThunk);
        for (; names->u1.AddressOfData; ++names, ++slots) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
            const char* name =
                reinterpret_cast<const char*>(reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData)->Name);
            for (const Redirect& r : kRedirects) {
                if (lstrcmpiA(dll, r.dll) != 0 || std::strcmp(name, r.name) != 0) continue;
                DWORD old = 0;
                if (!VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, PAGE_READWRITE, &old)) return false;
                *r.real = reinterpret_cast<void*>(slots->u1.Function);
                slots->u1.Function = reinterpret_cast<DWORD_PTR>(r.replacement);
                VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, old, &old);
                ++patched;
            }
        }
    }
    return patched > 0;
}

const char* const kKindNames[] = {"brushes", "pens", "fonts", "bitmaps", "regions", "palettes", "memory DCs",
                                  "window DCs", "icons", "other GDI objects"};
static_assert(sizeof kKindNames / sizeof kKindNames[0] == static_cast<int>(ObjectKind::Count));

}  // namespace

long SystemObjects::Total() const {
    long total = 0;
    for (long n : live) total += n;
    return total;
}

std::string SystemObjects::Describe() const {
    std::string text;
    for (int k = 0; k < static_cast<int>(ObjectKind::Count); ++k) {
        if (!live[k]) continue;
        if (!text.empty()) text += ", ";
        text += std::to_string(live[k]) + " " + kKindNames[k];
    }
    return text.empty() ? "none" : text;
}

bool CountSystemObjects() {
    static const bool installed = [] {
        InitializeCriticalSection(&g_lock);
        g_live = new std::map<void*, Entry>;  // lives to the end of the process, as the imports do
        return PatchImports();
    }();
    return installed;
}

SystemObjects LiveSystemObjects() {
    SystemObjects now;
    if (!g_live) return now;
    Locked lock;
    for (const auto& [handle, entry] : *g_live) now.live[static_cast<int>(entry.kind)] += entry.count;
    return now;
}

std::string GrowthSince(const SystemObjects& before) {
    const SystemObjects now = LiveSystemObjects();
    std::string text;
    for (int k = 0; k < static_cast<int>(ObjectKind::Count); ++k) {
        const long change = now.live[k] - before.live[k];
        if (!change) continue;
        if (!text.empty()) text += ", ";
        text += (change > 0 ? "+" : "") + std::to_string(change) + " " + kKindNames[k];
    }
    return text;
}

}  // namespace note::test
