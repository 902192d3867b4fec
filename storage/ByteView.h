#pragma once
// The bytes a save writes, wherever their holder keeps them: a byte buffer, or a text's own
// characters (the text box's content is written as it came, never copied into bytes first).
#include <cstring>
#include <initializer_list>
#include <string>

#include "win/Bytes.h"

namespace note {

// A look at bytes another object holds; it must outlive the view.
class ByteView {
public:
    ByteView(const Bytes& bytes) : data_(bytes.data()), size_(bytes.size()) {}
    ByteView(const std::string& text)
        : data_(reinterpret_cast<const unsigned char*>(text.data())), size_(text.size()) {}
    ByteView(const unsigned char* data, size_t size) : data_(data), size_(size) {}

    const unsigned char* data() const { return data_; }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

private:
    const unsigned char* data_;
    size_t size_;
};

// The same bytes, wherever each side holds them.
inline bool operator==(ByteView a, ByteView b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size()) == 0);
}

// Buffers written one after another as one file.
using ByteBuffers = std::initializer_list<ByteView>;

}  // namespace note
