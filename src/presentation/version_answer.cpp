/*
 * Builds the CTCP VERSION reply text from the device's OS version and platform name.
 */
#include "presentation/version_answer.h"

#include "base/string_table.h"
#include "mobile/device_identity.h"
#include "resource_ids.h"

std::wstring VersionAnswerNotice() {
    OsVersion version = DeviceOsVersion();
    std::wstring platform = DevicePlatformName();
    // Keeps the parenthesised name in the reply from being empty.
    if (platform.empty()) platform = L"Generic CE Device";
    return L"\x01" L"VERSION " + FormatText(IDS_VERSION_ANSWER, version.major, version.minor, platform) + L"\x01";
}
