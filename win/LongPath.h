#pragma once
#include <string>

namespace note {

// The path as the wide file calls take it: an absolute path too long for the plain form gets the
// \\?\ prefix (\\?\UNC\ for a share); short, relative and already prefixed paths stay as they are.
std::wstring LongPathForm(const std::wstring& path);

}  // namespace note
