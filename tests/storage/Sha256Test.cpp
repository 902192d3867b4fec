// The hash that tells versions of the note apart, against digests from an independent source
// (Python's hashlib, and sha256sum for "abc"), whole and fed in pieces across block boundaries.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "storage/Sha256.h"

namespace note {
namespace {

std::string Hex(const Sha256Digest& digest) {
    std::string hex;
    for (unsigned char byte : digest.Bytes) {
        hex += "0123456789abcdef"[byte >> 4];
        hex += "0123456789abcdef"[byte & 15];
    }
    return hex;
}

std::string HashInPieces(const std::string& data, size_t piece) {
    Sha256 hash;
    for (size_t at = 0; at < data.size(); at += piece) hash.Add(data.data() + at, std::min(piece, data.size() - at));
    return Hex(hash.Finish());
}

TEST(Sha256, GivesTheStandardDigests) {
    const std::pair<std::string, const char*> cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const auto& [data, digest] : cases) EXPECT_EQ(HashInPieces(data, data.size() + 1), digest) << data.size();
}

TEST(Sha256, IsTheSameWhateverPiecesTheBytesComeIn) {
    // Bytes (i * 7 + 3) mod 256, at lengths around the 64-byte block and its 56-byte padding limit.
    const std::pair<size_t, const char*> cases[] = {
        {55, "e7313d333c272e639f790978283f9eb392e843d0f29b7016828bb1daa4aac70b"},
        {56, "4324d65f3c103567f5589c710bc08f8523f929a9272e3af36fc968e52abc6c27"},
        {63, "81c80242132f230c3bd41b3e63bbcff16107339549214a99614ff26664625055"},
        {64, "39e3d7b6b5d075d37d053ad89b24b41bef4f3c29760c84447cab3f3be1882241"},
        {65, "aacca6ff74fdbb296d165a45cecfa04e5127bc008770fbbdd48006f2d2fae95e"},
        {119, "9ce7368e4daf32341631b492e80359dc9f594b48453cd0dd5bf0b19279cc177e"},
        {120, "7836b787757e95e58b3ca5aec90b1b004e8deba1e50e9675af9cabf1a13a04b5"},
        {1000, "1e9bc38cbf860b9ec31918b065f9b52476c549a782e0e7990bed8ce3868d2371"},
    };
    for (const auto& [length, digest] : cases) {
        std::string data;
        for (size_t i = 0; i < length; ++i) data += static_cast<char>((i * 7 + 3) & 255);
        for (size_t piece : {size_t(1), size_t(3), size_t(63), size_t(64), size_t(65), length})
            EXPECT_EQ(HashInPieces(data, piece), digest) << length << " bytes in pieces of " << piece;
    }
}

}  // namespace
}  // namespace note
