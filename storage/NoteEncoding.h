#pragma once
// The note file's bytes and the text box's text. The box is an ANSI box: it holds text in the ANSI
// code page. A note file in UTF-8 or in UTF-16 with a byte-order mark is shown converted and saved
// back in its own encoding; a file the box cannot hold exactly is shown as far as it can be, and
// the note takes no typing. Plain functions of bytes and a code page, for any thread.
#include <windows.h>

#include <memory>
#include <string>

#include "storage/ByteView.h"

namespace note {

// How the note file's bytes stand for its text; a save writes the box's text back the same way.
enum class NoteEncoding {
    Ansi,           // the code page's own bytes, as the box holds them
    Utf8,           // UTF-8 without a byte-order mark
    Utf8Marked,     // EF BB BF, then UTF-8
    Utf16LeMarked,  // FF FE, then UTF-16 little-endian
    Utf16BeMarked,  // FE FF, then UTF-16 big-endian
};

// Whether the box holds the note file's text exactly, and why not.
enum class NoteFit {
    Exact,            // a save of the unchanged text gives back the file's bytes
    ZeroByte,         // a zero byte (a character U+0000): the box's text ends there
    OutsideCodePage,  // UTF-8 or UTF-16 with characters the code page does not have
    NotText,          // neither text of the code page nor UTF-8, nor UTF-16 with a mark
};

struct DecodedNote {
    // What the box is given: the text in the code page; when the fit is not exact, what the box
    // can show of it (up to a first zero, characters the code page lacks as its default "?").
    std::string Text;
    NoteEncoding Encoding = NoteEncoding::Ansi;
    NoteFit Fit = NoteFit::Exact;
};

// The note file's bytes as the box will hold them. A byte-order mark names the encoding when the
// bytes after it are valid in it. Without one, bytes that are valid UTF-8 (and not all ASCII) are
// read as UTF-8 when the code page has all their characters and either the box cannot hold the
// bytes as they are, or one of their UTF-8 characters is not one character of the code page (every
// character of three or four bytes; under a single-byte code page, every one of two). Otherwise
// they are the code page's own bytes: a GBK note of up to two characters is never taken for UTF-8,
// and a UTF-8 note whose characters are all also GBK characters byte for byte (two-byte Greek,
// Cyrillic and accented Latin letters) is read as GBK, keeping its bytes.
DecodedNote DecodeNote(const unsigned char* bytes, size_t size, UINT codePage = CP_ACP);

// The bytes a save writes for the box's text: the text itself for an ANSI note, not copied;
// otherwise its own copy, converted, with the byte-order mark the file had.
class EncodedNote {
public:
    explicit EncodedNote(ByteView text) : view_(text) {}
    EncodedNote(std::unique_ptr<unsigned char[]> bytes, size_t size)
        : owned_(std::move(bytes)), view_(owned_.get(), owned_ ? size : 0), complete_(owned_ != nullptr) {}

    ByteView Bytes() const { return view_; }
    // False when there was no memory for the converted bytes: there is nothing to save.
    bool Complete() const { return complete_; }

private:
    std::unique_ptr<unsigned char[]> owned_;
    ByteView view_;
    bool complete_ = true;
};

// The note file's bytes for the box's text (up to a first zero) in `encoding`. Where the text is
// what DecodeNote gave, they are the file's bytes again.
EncodedNote EncodeNote(const std::string& text, NoteEncoding encoding, UINT codePage = CP_ACP);

}  // namespace note
