#pragma once
// What the storage's tests write and the clock they save by.
#include <windows.h>

#include <string>

#include "win/Bytes.h"

namespace note {

inline Bytes B(const std::string& s) { return Bytes(s.begin(), s.end()); }

// A fixed local time for the names of conflict copies.
inline SYSTEMTIME TestClock() {
    SYSTEMTIME time{};
    time.wYear = 2026;
    time.wMonth = 12;
    time.wDay = 18;
    time.wHour = 23;
    time.wMinute = 59;
    time.wSecond = 1;
    return time;
}

}  // namespace note
