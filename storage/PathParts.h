#pragma once
// The parts of a file path, as text alone: nothing on disk is looked at.
#include <string>

namespace note {

// The part of a path before its last name, separator included: L"D:\\a\\" for L"D:\\a\\b.txt",
// L"C:" for L"C:b.txt", empty for a bare name.
std::wstring FolderPart(const std::wstring& path);

}  // namespace note
