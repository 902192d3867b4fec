#pragma once
#include <cstddef>

namespace note {

// Running out of memory is fatal: the runtime error report names the size asked for.
[[noreturn]] void ReportOutOfMemory(std::size_t bytes);

}  // namespace note
