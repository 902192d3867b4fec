#pragma once
// The large note the load and save benchmarks use: GBK text in lines of 74 bytes (CR LF included).
#include <cstddef>
#include <string>

namespace note::bench {

constexpr std::size_t kBigNoteLineBytes = 74;
// At least this many bytes, in whole lines.
constexpr std::size_t kBigNoteMinBytes = 1024 * 1024;

// Each line: a five-digit line number, a blank, 33 GB2312 characters, CR LF.
std::string MakeBigNote();
// The text's length in UTF-16 units after the ANSI code page's conversion (what a Unicode edit holds).
std::size_t WideLength(const std::string& ansi);

}  // namespace note::bench
