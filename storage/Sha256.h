#pragma once
// SHA-256 (FIPS 180-4): what tells two versions of the note apart by their bytes, whatever their
// stamps say. Fed in pieces, so a file is hashed as it is read.
#include <cstddef>
#include <cstdint>

namespace note {

struct Sha256Digest {
    unsigned char Bytes[32] = {};
};
bool operator==(const Sha256Digest& a, const Sha256Digest& b);
inline bool operator!=(const Sha256Digest& a, const Sha256Digest& b) { return !(a == b); }

class Sha256 {
public:
    void Add(const void* data, size_t size);
    // The digest of everything added; the hash is not to be used after.
    Sha256Digest Finish();

private:
    void Compress(const unsigned char* block);

    std::uint32_t state_[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                               0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    std::uint64_t length_ = 0;  // bytes added
    unsigned char block_[64] = {};
    size_t filled_ = 0;  // bytes of block_ waiting for the rest of their block
};

}  // namespace note
