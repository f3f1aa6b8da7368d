#pragma once
// What the device reports about itself: its platform type and its screen.
//
// The platform type is the device's own setting, the REG_SZ value
// "PlatformType" under HKEY_LOCAL_MACHINE\Software\Zelto\Device ("Smartphone"
// when it is missing). The screen is the whole desktop (the 240 x 320 virtual
// desktop of the emulated device); the work area is the screen between the
// title bar at the top and the soft-key bar at the bottom.
#include <windows.h>

#define SPI_GETPLATFORMTYPE 257

// Height of the soft-key bar at the bottom of the screen, in pixels.
constexpr int SOFTKEY_BAR_HEIGHT = 26;
// Height of the title bar at the top of the screen, in pixels.
constexpr int TITLE_BAR_HEIGHT = 24;

// SystemParametersInfoW as the device answers it:
//   SPI_GETPLATFORMTYPE: pvParam is a WCHAR buffer, uiParam its size in BYTES
//     (pass sizeof(buffer)). Fills in the platform type string. FALSE when the
//     value is not a string or does not fit (GetLastError tells which).
//   SPI_GETWORKAREA: pvParam is a RECT, set to the device's work area.
//   every other action goes to SystemParametersInfoW unchanged.
BOOL DeviceSystemParametersInfo(UINT action, UINT uiParam, void* pvParam, UINT winIni);

RECT DeviceScreenRect();  // the whole device screen
RECT DeviceWorkArea();    // the screen between the title bar and the soft-key bar
