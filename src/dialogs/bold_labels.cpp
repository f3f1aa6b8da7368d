/*
 * Gives each STATIC child of a dialog a bold version of the dialog's own font. When that font
 * cannot be read, it uses an 11-unit Tahoma instead. BoldLabels keeps the handle alive so the
 * labels can go on drawing with it.
 */
#include "dialogs/bold_labels.h"

#include <cwchar>

#include "base/window_class.h"

namespace {

HFONT CreateBoldFont(HWND dialog) {
    LOGFONTW face{};
    auto dialogFont = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
    // With no font set, or one that cannot be read, the face is rebuilt from scratch. The reset
    // clears anything GetObjectW may have partly filled.
    if (!dialogFont || !GetObjectW(dialogFont, sizeof face, &face)) {
        face = LOGFONTW{};
        face.lfHeight = -11;
        face.lfCharSet = DEFAULT_CHARSET;
        face.lfPitchAndFamily = FF_SWISS;
        wcscpy(face.lfFaceName, L"Tahoma");
    }
    face.lfWeight = FW_BOLD;
    return CreateFontIndirectW(&face);
}

BOOL CALLBACK GiveFontToStatic(HWND child, LPARAM font) {
    if (HasWindowClass(child, L"STATIC")) SendMessageW(child, WM_SETFONT, static_cast<WPARAM>(font), TRUE);
    // Returning TRUE keeps the enumeration going over all children.
    return TRUE;
}

}  // namespace

void BoldLabels::Apply(HWND dialog) {
    font.reset(CreateBoldFont(dialog));
    EnumChildWindows(dialog, GiveFontToStatic, reinterpret_cast<LPARAM>(font.get()));
}
