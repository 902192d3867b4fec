#pragma once
// The bytes of a file or a stored record, as settings and files carry them.
#include <vector>

namespace note {

using Bytes = std::vector<unsigned char>;

}  // namespace note
