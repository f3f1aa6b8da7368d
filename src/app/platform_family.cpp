/*
 * Passes ChooseDevice true only when the device reports its platform type and that type is
 * Smartphone.
 */
#include "app/platform_family.h"

#include <windows.h>

#include "base/device_layout.h"
#include "mobile/device_platform.h"

namespace {
constexpr int PLATFORM_TYPE_CHARS = 128;
}

bool IsSmartphonePlatform(const wchar_t* platformType) {
    // Length -1 compares each string up to its terminator; TRUE ignores letter case.
    return CompareStringOrdinal(platformType, -1, L"Smartphone", -1, TRUE) == CSTR_EQUAL;
}

void DecideDeviceFamily() {
    wchar_t platformType[PLATFORM_TYPE_CHARS] = {};
    ChooseDevice(DeviceSystemParametersInfo(SPI_GETPLATFORMTYPE, sizeof(platformType), platformType, 0) &&
                 IsSmartphonePlatform(platformType));
}
