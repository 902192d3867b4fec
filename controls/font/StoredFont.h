#pragma once
// A control's own font setting: empty, or the bytes of one LOGFONTA record.
#include <windows.h>

#include <string>

#include "win/Bytes.h"
#include "win/GdiObject.h"

namespace note {

// The 60-byte record of a font of the given character height, weight and charset.
Bytes MakeStoredFont(LONG height, LONG weight, BYTE charSet, const std::string& faceName);

// Makes the font a stored record describes, with the fields every control forces.
// An empty owner means the stock DEFAULT_GUI_FONT is to be used.
Font FontFromStored(const Bytes& stored);

// The font to hand to WM_SETFONT or SelectObject: the owned one, or the stock GUI font.
HFONT FontOrDefault(const Font& font);

}  // namespace note
