#include "app/platform_family.h"

#include <windows.h>

#include "app/layout_values.h"

namespace {

constexpr int PLATFORM_TYPE_CHARS = 128;

// The device's own setting; "Smartphone" when it is missing.
bool QueryPlatformType(wchar_t* buffer, DWORD chars) {
    DWORD bytes = chars * sizeof(wchar_t);
    LSTATUS status = RegGetValueW(HKEY_LOCAL_MACHINE, L"Software\\Zelto\\Device", L"PlatformType",
                                  RRF_RT_REG_SZ, nullptr, buffer, &bytes);
    if (status == ERROR_FILE_NOT_FOUND) {
        lstrcpynW(buffer, L"Smartphone", chars);
        return true;
    }
    return status == ERROR_SUCCESS;
}

}  // namespace

bool IsSmartphonePlatform(const wchar_t* platformType) {
    return CompareStringOrdinal(platformType, -1, L"Smartphone", -1, TRUE) == CSTR_EQUAL;
}

void DecideDeviceFamily() {
    wchar_t platformType[PLATFORM_TYPE_CHARS] = {};
    isSmartphone = QueryPlatformType(platformType, PLATFORM_TYPE_CHARS) && IsSmartphonePlatform(platformType);
    inputHeight = isSmartphone ? 20 : 24;
}
