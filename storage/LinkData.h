#pragma once
// Where a symbolic link leads, read from the link's own data as the file calls fetch it.
#include <cstddef>
#include <string>

namespace note {

// The path a symbolic link names, from the bytes of its reparse data (FSCTL_GET_REPARSE_POINT, as
// FileOperations::LinkTarget reads them), whether or not anything is there: a relative target
// taken from the folder of the link at `linkPath`. False when the data is no symbolic link's.
bool LinkTargetFromReparseData(const void* data, size_t size, const std::wstring& linkPath, std::wstring& target);

}  // namespace note
