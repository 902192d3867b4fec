#pragma once
// The GDI objects, borrowed window DCs and icons that code linked into this test executable made
// through the system's own functions and has not freed yet. Seen at the executable's import table,
// so an object made outside the owners of win/GdiObject.h is counted too; objects the system
// DLLs make for themselves are not.
#include <string>

namespace note::test {

enum class ObjectKind { Brush, Pen, Font, Bitmap, Region, Palette, MemoryDc, WindowDc, Icon, Other, Count };

struct SystemObjects {
    long live[static_cast<int>(ObjectKind::Count)] = {};

    long Of(ObjectKind kind) const { return live[static_cast<int>(kind)]; }
    long Total() const;
    // "3 brushes, 1 font" (only the kinds present), for failure messages.
    std::string Describe() const;
};

// Redirects the executable's imports of the creating and freeing functions; once per process.
// False when the import table could not be patched.
bool CountSystemObjects();

// What is live now.
SystemObjects LiveSystemObjects();

// Objects made since an earlier reading and not freed, by kind ("+20 brushes"), or "" for none.
std::string GrowthSince(const SystemObjects& before);

}  // namespace note::test
