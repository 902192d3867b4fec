#include "controls/font/StoredFont.h"

#include <cstring>

#include "controls/font/LogFont.h"

namespace note {

Bytes MakeStoredFont(LONG height, LONG weight, BYTE charSet, const std::string& faceName) {
    LogFontFields fields;
    fields.Height = height;
    fields.Weight = weight;
    fields.CharSet = charSet;
    const LOGFONTA lf = MakeLogFont(fields, faceName, FaceNameRule::CutAt31Bytes);
    const auto* raw = reinterpret_cast<const unsigned char*>(&lf);
    return Bytes(raw, raw + sizeof lf);
}

Font FontFromStored(const Bytes& stored) {
    if (stored.size() != sizeof(LOGFONTA)) return Font();
    LOGFONTA lf;
    std::memcpy(&lf, stored.data(), sizeof lf);
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfOutPrecision = 0;
    lf.lfClipPrecision = 0;
    lf.lfQuality = PROOF_QUALITY;
    lf.lfPitchAndFamily = 0;
    return Font(CreateFontIndirectA(&lf));
}

HFONT FontOrDefault(const Font& font) {
    return font ? font.Get() : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

}  // namespace note
