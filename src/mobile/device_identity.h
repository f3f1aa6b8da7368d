#pragma once
// What the device tells about its system: the operating-system version and the
// platform name (the maker's name for the device).
//
// The emulated device keeps its platform name as the REG_SZ value "OemInfo"
// under HKEY_LOCAL_MACHINE\Software\Zelto\Device, beside "PlatformType".
#include <string>

struct OsVersion {
    unsigned major = 0;
    unsigned minor = 0;
};

OsVersion DeviceOsVersion();

// At most 259 characters; empty when the device reports none.
std::wstring DevicePlatformName();
