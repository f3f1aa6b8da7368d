/*
 * Reads the OS major and minor version through GetVersionExW, giving zeros on failure. It also
 * reads the platform name from a REG_SZ registry value into a fixed buffer, returning an empty
 * string when the value is missing, too long or not a string.
 */
#include "mobile/device_identity.h"

#include <windows.h>

namespace {
constexpr wchar_t DEVICE_KEY[] = L"Software\\Zelto\\Device";
constexpr wchar_t PLATFORM_NAME_VALUE[] = L"OemInfo";
constexpr size_t MAX_PLATFORM_NAME = 259;
}  // namespace

OsVersion DeviceOsVersion() {
    OSVERSIONINFOW info = {};
    info.dwOSVersionInfoSize = sizeof info;
    if (!GetVersionExW(&info)) return {};
    return {info.dwMajorVersion, info.dwMinorVersion};
}

std::wstring DevicePlatformName() {
    wchar_t name[MAX_PLATFORM_NAME + 1] = {};
    // The size is given in bytes, terminator included, as RegGetValueW expects.
    DWORD size = sizeof name;
    if (RegGetValueW(HKEY_LOCAL_MACHINE, DEVICE_KEY, PLATFORM_NAME_VALUE, RRF_RT_REG_SZ, nullptr, name, &size) !=
        ERROR_SUCCESS)
        return std::wstring();
    return name;
}
