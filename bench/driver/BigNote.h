#pragma once
// The large note the load and save benchmarks use: GBK text in lines of 74 bytes (CR LF included).
#include <cstddef>
#include <string>

namespace note::bench {

constexpr std::size_t kBigNoteLineBytes = 74;
constexpr std::size_t kMegabyte = 1024 * 1024;

// At least minBytes, in whole lines. Each line: a five-digit line number, a blank, 33 GB2312
// characters, CR LF.
std::string MakeBigNote(std::size_t minBytes);
// The text's length in UTF-16 units after the ANSI code page's conversion (what a Unicode edit holds).
std::size_t WideLength(const std::string& ansi);

}  // namespace note::bench
