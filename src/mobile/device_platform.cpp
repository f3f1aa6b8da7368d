/*
 * Answers SystemParametersInfo the way the device does. The platform type comes from a registry
 * value, with a default when that value is absent. The work area is the desktop screen minus the
 * title-bar and soft-key-bar heights. Any other action is passed to the desktop call unchanged.
 * Buffer sizes are counted in bytes throughout.
 */
#include "mobile/device_platform.h"

#include "mobile/soft_key_bar.h"

namespace {

constexpr wchar_t DEVICE_KEY[] = L"Software\\Zelto\\Device";
constexpr wchar_t PLATFORM_TYPE_VALUE[] = L"PlatformType";
constexpr wchar_t DEFAULT_PLATFORM_TYPE[] = L"Smartphone";

BOOL CopyPlatformType(const wchar_t* text, wchar_t* buffer, UINT bufferBytes) {
    // The count includes the terminator, so "Smartphone" needs 11 characters, which is 22 bytes.
    size_t needed = (wcslen(text) + 1) * sizeof(wchar_t);
    if (needed > bufferBytes) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    memcpy(buffer, text, needed);
    return TRUE;
}

BOOL QueryPlatformType(wchar_t* buffer, UINT bufferBytes) {
    // Requiring room for one character keeps the buffer[0] write on failure below within bounds.
    if (!buffer || bufferBytes < sizeof(wchar_t)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    DWORD size = bufferBytes;
    LSTATUS status = RegGetValueW(HKEY_LOCAL_MACHINE, DEVICE_KEY, PLATFORM_TYPE_VALUE, RRF_RT_REG_SZ,
                                  nullptr, buffer, &size);
    if (status == ERROR_SUCCESS) return TRUE;
    // Only a missing value or key falls back to the default. Any other failure empties the buffer
    // and reports ERROR_INSUFFICIENT_BUFFER for a value too large, or ERROR_INVALID_DATA
    // otherwise.
    if (status == ERROR_FILE_NOT_FOUND) return CopyPlatformType(DEFAULT_PLATFORM_TYPE, buffer, bufferBytes);
    buffer[0] = L'\0';
    SetLastError(status == ERROR_MORE_DATA ? ERROR_INSUFFICIENT_BUFFER : ERROR_INVALID_DATA);
    return FALSE;
}

}  // namespace

RECT DeviceScreenRect() {
    return RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

RECT DeviceWorkArea() {
    RECT area = DeviceScreenRect();
    // On a 240 x 320 screen this gives a top of 24 and a bottom of 294.
    area.top += TITLE_BAR_HEIGHT;
    area.bottom -= SOFTKEY_BAR_HEIGHT;
    return area;
}

BOOL DeviceSystemParametersInfo(UINT action, UINT uiParam, void* pvParam, UINT winIni) {
    switch (action) {
    case SPI_GETPLATFORMTYPE:
        return QueryPlatformType(static_cast<wchar_t*>(pvParam), uiParam);
    case SPI_GETWORKAREA:
        if (!pvParam) return FALSE;
        *static_cast<RECT*>(pvParam) = DeviceWorkArea();
        return TRUE;
    default:
        return SystemParametersInfoW(action, uiParam, pvParam, winIni);
    }
}
