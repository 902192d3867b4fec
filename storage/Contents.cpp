#include "storage/Contents.h"

#include <cstring>
#include <memory>
#include <new>

namespace note {

namespace {
// Files are read in pieces of this size, so telling a 64 MiB note costs no second copy of it.
constexpr DWORD kPiece = 256 * 1024;

// An open file read from its start, a piece at a time; each piece's bytes are taken from its
// beginning on.
class PieceReader {
public:
    PieceReader(FileOperations& files, HANDLE file)
        : files_(files), file_(file), buffer_(new (std::nothrow) unsigned char[kPiece]) {
        ok_ = buffer_ && files_.Seek(file_, 0);
    }
    // The next piece; false at the end or on a failure (Failed tells which).
    bool Next() {
        taken_ = size_ = 0;
        if (!ok_) return false;
        ok_ = files_.Read(file_, buffer_.get(), kPiece, size_);
        if (!ok_) size_ = 0;
        return size_ != 0;
    }
    bool Failed() const { return !ok_; }
    // The bytes of the piece not taken yet.
    const unsigned char* Begin() const { return buffer_.get() + taken_; }
    size_t Left() const { return size_ - taken_; }
    void TakeTo(const unsigned char* end) { taken_ = static_cast<DWORD>(end - buffer_.get()); }

private:
    FileOperations& files_;
    HANDLE file_;
    std::unique_ptr<unsigned char[]> buffer_;
    DWORD size_ = 0, taken_ = 0;
    bool ok_ = false;
};
}  // namespace

bool operator==(const Contents& a, const Contents& b) {
    return a.Known && b.Known && a.Length == b.Length && a.Digest == b.Digest;
}

Contents ContentsOf(ByteBuffers buffers) {
    Sha256 hash;
    Contents contents;
    for (const ByteView& buffer : buffers) {
        hash.Add(buffer.data(), buffer.size());
        contents.Length += buffer.size();
    }
    contents.Digest = hash.Finish();
    contents.Known = true;
    return contents;
}

Contents ContentsOfOpen(FileOperations& files, HANDLE file) {
    PieceReader reader(files, file);
    Sha256 hash;
    Contents contents;
    while (reader.Next()) {
        hash.Add(reader.Begin(), reader.Left());
        contents.Length += reader.Left();
    }
    if (reader.Failed()) return Contents();
    contents.Digest = hash.Finish();
    contents.Known = true;
    return contents;
}

bool KeptInOrder(FileOperations& files, HANDLE earlier, HANDLE later, Contents& earlierContents) {
    earlierContents = Contents();
    PieceReader old(files, earlier), now(files, later);
    Sha256 hash;
    ULONGLONG length = 0;
    while (old.Next()) {
        hash.Add(old.Begin(), old.Left());
        length += old.Left();
        // Each byte of the earlier file is looked for in the later one after where the last was found.
        for (const unsigned char *byte = old.Begin(), *end = byte + old.Left(); byte != end; ++byte) {
            const void* found;
            while (!(found = now.Left() ? std::memchr(now.Begin(), *byte, now.Left()) : nullptr))
                if (!now.Next()) return false;
            now.TakeTo(static_cast<const unsigned char*>(found) + 1);
        }
    }
    if (old.Failed()) return false;
    earlierContents.Known = true;
    earlierContents.Length = length;
    earlierContents.Digest = hash.Finish();
    return true;
}

}  // namespace note
