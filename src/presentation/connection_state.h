#pragma once
// The automatic reconnection after a failed or dropped connection.
#include <windows.h>

// Attempts made automatically over one run of the program.
constexpr int RECONNECT_LIMIT = 5;
constexpr UINT DEFAULT_RECONNECT_DELAY_MS = 6000;

// Tests shorten the delay before the next attempt; 0 puts the default back.
void SetReconnectDelayForTesting(UINT milliseconds);
