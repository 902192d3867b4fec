#pragma once
// The one place a LOGFONTA record is filled in: the fields the caller sets, and a face name fitted
// into lfFaceName (31 bytes and the terminating zero) by the rule the caller names.
#include <windows.h>

#include <string>

namespace note {

// What a face name becomes in lfFaceName; a name of at most 31 bytes is kept whole by each rule.
enum class FaceNameRule {
    CutAt31Bytes,    // a longer name keeps its first 31 bytes, even half of a double-byte character
    CutAtCharacter,  // a longer name keeps the whole characters that fit in 31 bytes
    WholeOrSongTi,   // a longer name gives "宋体": a face is used whole or not at all
};

struct LogFontFields {
    LONG Height = 0;
    LONG Weight = 0;
    LONG Angle = 0;  // tenths of a degree, for both escapement and orientation
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    BYTE CharSet = 0;
};

// A record of those fields and that face; every other field is zero.
LOGFONTA MakeLogFont(const LogFontFields& fields, const std::string& faceName, FaceNameRule rule);

// Copies a face name into lfFaceName: at most 31 bytes, never half of a double-byte character.
void CopyFaceName(const std::string& face, char (&target)[LF_FACESIZE]);

}  // namespace note
