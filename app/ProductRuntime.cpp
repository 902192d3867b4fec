// Linked into note.exe only (the tests keep the library's own, throwing versions).
// The program is built without exceptions: the few places where the standard library would
// throw end here instead. Without these, the library's exception machinery, its console
// terminate handler and its demangler come along: a third of the program's size.
#include <cstdlib>
#include <new>

#include "app/RuntimeSupport.h"

namespace std {
void __throw_bad_alloc() { note::ReportOutOfMemory(0); }
void __throw_bad_array_new_length() { note::ReportOutOfMemory(0); }
// The rest are programming errors (a length beyond max_size, an empty std::function called):
// nothing of the program can go on sensibly after one.
void __throw_length_error(const char*) { std::abort(); }
void __throw_logic_error(const char*) { std::abort(); }
void __throw_out_of_range_fmt(const char*, ...) { std::abort(); }
void __throw_bad_function_call() { std::abort(); }
}  // namespace std

namespace __gnu_cxx {
void __verbose_terminate_handler() { std::abort(); }
}  // namespace __gnu_cxx

// The library declares its strings' members extern and links its own compiled copies, built with
// exceptions: they bring the personality routine, the unwinder, the threads library it locks with
// and their unwind tables (half of the program's size). The same members compiled here, without
// exceptions, end in the functions above on any failure and need none of that.
#include <string>
template class std::basic_string<char>;
template class std::basic_string<wchar_t>;
