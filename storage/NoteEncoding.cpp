#include "storage/NoteEncoding.h"

#include <cstring>
#include <cwchar>
#include <new>
#include <optional>

namespace note {

namespace {
// Conversions go piece by piece, so a large note is never held whole in UTF-16 on the way.
constexpr size_t kPiece = 1 << 16;

struct Mark {
    const unsigned char* bytes;
    size_t size;
};
const unsigned char kUtf8Mark[] = {0xEF, 0xBB, 0xBF};
const unsigned char kUtf16LeMark[] = {0xFF, 0xFE};
const unsigned char kUtf16BeMark[] = {0xFE, 0xFF};

Mark MarkOf(NoteEncoding encoding) {
    switch (encoding) {
    case NoteEncoding::Utf8Marked: return {kUtf8Mark, sizeof kUtf8Mark};
    case NoteEncoding::Utf16LeMarked: return {kUtf16LeMark, sizeof kUtf16LeMark};
    case NoteEncoding::Utf16BeMarked: return {kUtf16BeMark, sizeof kUtf16BeMark};
    case NoteEncoding::Ansi:
    case NoteEncoding::Utf8: break;
    }
    return {nullptr, 0};
}

bool StartsWith(const unsigned char* bytes, size_t size, const unsigned char* mark, size_t markSize) {
    return size >= markSize && std::memcmp(bytes, mark, markSize) == 0;
}

// The bytes that begin a character of two bytes in a code page (none in a single-byte one).
class LeadBytes {
public:
    explicit LeadBytes(UINT codePage) {
        CPINFO info;
        if (!GetCPInfo(codePage, &info)) return;
        for (int i = 0; i + 1 < MAX_LEADBYTES && (info.LeadByte[i] || info.LeadByte[i + 1]); i += 2)
            for (int b = info.LeadByte[i]; b <= info.LeadByte[i + 1]; ++b) lead_[b] = true;
    }
    bool IsLead(unsigned char byte) const { return lead_[byte]; }
    // Where the piece of code page text that starts at `begin` ends: about kPiece bytes on, never
    // between the two bytes of one character.
    size_t PieceEnd(const unsigned char* bytes, size_t size, size_t begin) const {
        const size_t limit = size - begin > kPiece ? begin + kPiece : size;
        size_t end = begin;
        while (end < limit) end += lead_[bytes[end]] ? 2 : 1;
        return end < size ? end : size;
    }

private:
    bool lead_[256] = {};
};

// UTF-16 text, given piece by piece, in the code page: what the box is given, and whether the box
// holds the text exactly (each character has bytes of its own there, which read back as it).
class Narrowing {
public:
    Narrowing(UINT codePage, size_t expectedSize) : codePage_(codePage), expectedSize_(expectedSize) {}

    void Add(const wchar_t* units, size_t count) {
        if (zero_) return;
        // Room for the whole text once a first piece was text: most notes that are not UTF-8 fail
        // in their first piece, and reserve nothing.
        if (text_.capacity() < expectedSize_) text_.reserve(expectedSize_);
        if (const wchar_t* zero = std::wmemchr(units, L'\0', count)) {
            zero_ = true;
            count = static_cast<size_t>(zero - units);
        }
        if (count == 0) return;
        narrow_.resize(count * 2);  // an ANSI code page takes at most two bytes a UTF-16 unit
        // Without best fit, every character that would not read back as itself becomes the
        // default character, and says so.
        BOOL usedDefault = FALSE;
        const int length = WideCharToMultiByte(codePage_, WC_NO_BEST_FIT_CHARS, units, static_cast<int>(count),
                                               &narrow_[0], static_cast<int>(narrow_.size()), nullptr, &usedDefault);
        if (usedDefault || length <= 0) lost_ = true;
        if (length > 0) text_.append(narrow_.data(), static_cast<size_t>(length));
    }

    DecodedNote Result(NoteEncoding encoding) {
        const NoteFit fit = zero_ ? NoteFit::ZeroByte : lost_ ? NoteFit::OutsideCodePage : NoteFit::Exact;
        return {std::move(text_), encoding, fit};
    }

private:
    UINT codePage_;
    size_t expectedSize_;  // at most the bytes' own size: no character takes more in a code page
    std::string text_;
    std::string narrow_;
    bool zero_ = false;  // the text had a U+0000: the box's text ends before it
    bool lost_ = false;  // a character the code page lacks, shown as its default character
};

// The text of UTF-8 bytes in the code page; nothing when they are not valid UTF-8 (overlong
// forms, surrogates and cut sequences are refused, as MB_ERR_INVALID_CHARS does on Vista on).
std::optional<DecodedNote> FromUtf8(const unsigned char* bytes, size_t size, UINT codePage, NoteEncoding encoding) {
    Narrowing narrowing(codePage, size);
    std::wstring wide;
    for (size_t begin = 0; begin < size;) {
        size_t end = size - begin > kPiece ? begin + kPiece : size;
        // Never between the bytes of one character: back over up to three continuation bytes.
        for (int back = 0; back < 3 && end > begin + 1 && end < size && (bytes[end] & 0xC0) == 0x80; ++back) --end;
        const int count = static_cast<int>(end - begin);
        wide.resize(static_cast<size_t>(count));  // at most one UTF-16 unit a byte
        const int units = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, reinterpret_cast<const char*>(bytes + begin),
                                              count, &wide[0], count);
        if (units <= 0) return std::nullopt;
        narrowing.Add(wide.data(), static_cast<size_t>(units));
        begin = end;
    }
    return narrowing.Result(encoding);
}

// The text of UTF-16 bytes (an even number) in the code page. Any units are UTF-16. No ANSI code
// page has a character beyond U+FFFF, so a surrogate pair cut by a piece's end loses nothing more.
DecodedNote FromUtf16(const unsigned char* bytes, size_t size, UINT codePage, NoteEncoding encoding) {
    const bool bigEndian = encoding == NoteEncoding::Utf16BeMarked;
    const size_t total = size / 2;
    Narrowing narrowing(codePage, size);
    std::wstring wide;
    for (size_t begin = 0; begin < total;) {
        const size_t end = total - begin > kPiece / 2 ? begin + kPiece / 2 : total;
        wide.resize(end - begin);
        for (size_t i = begin; i < end; ++i) {
            const unsigned char* unit = bytes + 2 * i;
            wide[i - begin] = static_cast<wchar_t>(bigEndian ? (unit[0] << 8) | unit[1] : unit[0] | (unit[1] << 8));
        }
        narrowing.Add(wide.data(), wide.size());
        begin = end;
    }
    return narrowing.Result(encoding);
}

// The pieces of code page text in UTF-16, in order, each with its own bytes: `take(bytes, size,
// units, count)`, which may stop the walk by returning false. False when a piece does not convert
// or `take` stopped.
template <typename Take>
bool ForEachWidePiece(const unsigned char* bytes, size_t size, UINT codePage, Take take) {
    const LeadBytes leads(codePage);
    std::wstring wide;
    for (size_t begin = 0; begin < size;) {
        const size_t end = leads.PieceEnd(bytes, size, begin);
        const int count = static_cast<int>(end - begin);
        wide.resize(static_cast<size_t>(count));  // at most one UTF-16 unit a byte
        const int units =
            MultiByteToWideChar(codePage, 0, reinterpret_cast<const char*>(bytes + begin), count, &wide[0], count);
        if (units <= 0 || !take(bytes + begin, count, wide.data(), units)) return false;
        begin = end;
    }
    return true;
}

// Whether the box holds these code page bytes exactly: the box's own conversion to UTF-16, then
// back, gives the same bytes (malformed double-byte sequences come back as "?"). That conversion
// has no flag to refuse a byte it maps and maps back (0xFF under Wine's 936, which the box
// holds), so what comes back is compared.
bool HeldExactly(const unsigned char* bytes, size_t size, UINT codePage) {
    std::string back;
    return ForEachWidePiece(bytes, size, codePage,
                            [&](const unsigned char* piece, int count, const wchar_t* units, int unitCount) {
                                back.resize(static_cast<size_t>(count));
                                BOOL usedDefault = FALSE;
                                const int length = WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, units, unitCount,
                                                                       &back[0], count, nullptr, &usedDefault);
                                return !usedDefault && length == count && std::memcmp(back.data(), piece, back.size()) == 0;
                            });
}

// Whether one of the UTF-8 characters of bytes that are both valid UTF-8 and code page text is not
// one character of the code page: its bytes then do not read as the code page's own text would
// be written. Under a double-byte code page every two-byte UTF-8 character (lead C2-DF, one
// continuation) is also one double-byte character; none of three or four bytes is.
bool SomeCharacterIsNotOneOfTheCodePage(const unsigned char* bytes, size_t size, const LeadBytes& leads) {
    size_t ansi = 0;  // where the code page's next character begins
    for (size_t i = 0; i < size;) {
        const unsigned char byte = bytes[i];
        if (byte < 0x80) {
            ++i;
            continue;
        }
        const size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
        while (ansi < i) ansi += leads.IsLead(bytes[ansi]) ? 2 : 1;
        if (length != 2 || ansi != i || !leads.IsLead(byte)) return true;
        i += length;
    }
    return false;
}

// The code page's bytes as the box is given them: up to a first zero.
DecodedNote AnsiNote(const unsigned char* bytes, size_t size, NoteFit fit) {
    const void* zero = std::memchr(bytes, 0, size);
    const size_t length = zero ? static_cast<size_t>(static_cast<const unsigned char*>(zero) - bytes) : size;
    return {std::string(reinterpret_cast<const char*>(bytes), length), NoteEncoding::Ansi, fit};
}

// UTF-16 units as the file's bytes (to `out` when given, of `room` bytes); how many bytes they take.
size_t PutUnits(NoteEncoding encoding, const wchar_t* units, int count, unsigned char* out, size_t room) {
    if (encoding == NoteEncoding::Utf8 || encoding == NoteEncoding::Utf8Marked) {
        const int length = WideCharToMultiByte(CP_UTF8, 0, units, count, reinterpret_cast<char*>(out),
                                               out ? static_cast<int>(room) : 0, nullptr, nullptr);
        return length > 0 ? static_cast<size_t>(length) : 0;
    }
    if (out) {
        const bool bigEndian = encoding == NoteEncoding::Utf16BeMarked;
        for (int i = 0; i < count; ++i) {
            const unsigned unit = units[i];
            out[2 * i] = static_cast<unsigned char>(bigEndian ? unit >> 8 : unit);
            out[2 * i + 1] = static_cast<unsigned char>(bigEndian ? unit : unit >> 8);
        }
    }
    return 2 * static_cast<size_t>(count);
}
}  // namespace

DecodedNote DecodeNote(const unsigned char* bytes, size_t size, UINT codePage) {
    if (size == 0) return {};
    if (StartsWith(bytes, size, kUtf8Mark, sizeof kUtf8Mark)) {
        std::optional<DecodedNote> note = FromUtf8(bytes + 3, size - 3, codePage, NoteEncoding::Utf8Marked);
        if (note) return std::move(*note);
    } else if (size % 2 == 0 && StartsWith(bytes, size, kUtf16LeMark, sizeof kUtf16LeMark)) {
        return FromUtf16(bytes + 2, size - 2, codePage, NoteEncoding::Utf16LeMarked);
    } else if (size % 2 == 0 && StartsWith(bytes, size, kUtf16BeMark, sizeof kUtf16BeMark)) {
        return FromUtf16(bytes + 2, size - 2, codePage, NoteEncoding::Utf16BeMarked);
    }
    // No mark, or one the bytes after it do not fit.
    const bool zero = std::memchr(bytes, 0, size) != nullptr;
    unsigned char bits = 0;
    for (size_t i = 0; i < size; ++i) bits |= bytes[i];
    const bool ascii = bits < 0x80;
    if (ascii && !zero) return AnsiNote(bytes, size, NoteFit::Exact);
    const LeadBytes leads(codePage);
    std::optional<DecodedNote> utf8;
    if (!ascii) utf8 = FromUtf8(bytes, size, codePage, NoteEncoding::Utf8);
    const bool utf8Exact = utf8 && utf8->Fit == NoteFit::Exact;
    if (utf8Exact && SomeCharacterIsNotOneOfTheCodePage(bytes, size, leads)) return std::move(*utf8);
    const bool held = !zero && HeldExactly(bytes, size, codePage);
    if (utf8Exact && !held) return std::move(*utf8);
    if (held) return AnsiNote(bytes, size, NoteFit::Exact);
    if (utf8) return std::move(*utf8);  // its fit says why the box cannot hold it
    return AnsiNote(bytes, size, zero ? NoteFit::ZeroByte : NoteFit::NotText);
}

EncodedNote EncodeNote(const std::string& text, NoteEncoding encoding, UINT codePage) {
    const size_t zero = text.find('\0');
    const size_t size = zero == std::string::npos ? text.size() : zero;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text.data());
    if (encoding == NoteEncoding::Ansi) return EncodedNote(ByteView(bytes, size));
    // Counted first, then written, so the file's bytes are one buffer of their own size.
    const Mark mark = MarkOf(encoding);
    size_t total = mark.size;
    const auto count = [&](const unsigned char*, int, const wchar_t* units, int n) {
        total += PutUnits(encoding, units, n, nullptr, 0);
        return true;
    };
    if (!ForEachWidePiece(bytes, size, codePage, count)) return EncodedNote(nullptr, 0);
    std::unique_ptr<unsigned char[]> out(new (std::nothrow) unsigned char[total]);
    if (!out) return EncodedNote(nullptr, 0);
    if (mark.size) std::memcpy(out.get(), mark.bytes, mark.size);
    size_t at = mark.size;
    const auto put = [&](const unsigned char*, int, const wchar_t* units, int n) {
        at += PutUnits(encoding, units, n, out.get() + at, total - at);
        return true;
    };
    ForEachWidePiece(bytes, size, codePage, put);
    return EncodedNote(std::move(out), at);
}

}  // namespace note
