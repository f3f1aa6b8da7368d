#pragma once
// Fonts of the program's own drawing: a face, a height in pixels (negative:
// character height) and a weight, everything else left to the system.
#include <windows.h>

#include "base/scoped_handles.h"

inline ScopedFont CreateFaceFont(const wchar_t* face, int height, int weight = FW_NORMAL) {
    LOGFONTW font = {};
    font.lfHeight = height;
    font.lfWeight = weight;
    font.lfCharSet = DEFAULT_CHARSET;
    wcscpy_s(font.lfFaceName, face);
    return ScopedFont(CreateFontIndirectW(&font));
}
