#include "controls/font/LogFont.h"

#include <cstring>

namespace note {

namespace {
void PutFaceName(const std::string& face, FaceNameRule rule, char (&target)[LF_FACESIZE]) {
    switch (rule) {
    case FaceNameRule::CutAt31Bytes: lstrcpynA(target, face.c_str(), LF_FACESIZE); return;
    case FaceNameRule::CutAtCharacter: CopyFaceName(face, target); return;
    case FaceNameRule::WholeOrSongTi: {
        const std::string fitting = face.size() < LF_FACESIZE ? face : std::string("宋体");
        std::memcpy(target, fitting.c_str(), fitting.size() + 1);
        return;
    }
    }
}
}  // namespace

LOGFONTA MakeLogFont(const LogFontFields& fields, const std::string& faceName, FaceNameRule rule) {
    LOGFONTA lf{};
    lf.lfHeight = fields.Height;
    lf.lfEscapement = fields.Angle;
    lf.lfOrientation = fields.Angle;
    lf.lfWeight = fields.Weight;
    lf.lfItalic = fields.Italic ? 1 : 0;
    lf.lfUnderline = fields.Underline ? 1 : 0;
    lf.lfStrikeOut = fields.StrikeOut ? 1 : 0;
    lf.lfCharSet = fields.CharSet;
    PutFaceName(faceName, rule, lf.lfFaceName);
    return lf;
}

void CopyFaceName(const std::string& face, char (&target)[LF_FACESIZE]) {
    size_t length = 0;
    while (length < face.size()) {
        size_t step = IsDBCSLeadByte(static_cast<BYTE>(face[length])) && length + 1 < face.size() ? 2 : 1;
        if (length + step > LF_FACESIZE - 1) break;
        length += step;
    }
    std::memcpy(target, face.data(), length);
    target[length] = '\0';
}

}  // namespace note
