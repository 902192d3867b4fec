// The program is built without exceptions, so a failed allocation has nowhere to go but the
// runtime error report, which names the number of bytes asked for. Allocations that may fail
// without harm (a note file's buffer) ask with std::nothrow.
#include "app/RuntimeSupport.h"

#include <windows.h>

#include <cstdlib>
#include <new>

#include "app/Application.h"

namespace note {

void ReportOutOfMemory(std::size_t bytes) {
    char message[64];
    wsprintfA(message, "分配 %d 字节内存失败!", static_cast<int>(bytes));
    if (Application::Exists()) Application::Current().ReportRuntimeError(message, 0);
    std::abort();
}

}  // namespace note

void* operator new(std::size_t bytes) {
    if (void* p = std::malloc(bytes ? bytes : 1)) return p;
    note::ReportOutOfMemory(bytes);
}

void* operator new[](std::size_t bytes) { return operator new(bytes); }
void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept { return std::malloc(bytes ? bytes : 1); }
void* operator new[](std::size_t bytes, const std::nothrow_t&) noexcept { return std::malloc(bytes ? bytes : 1); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

