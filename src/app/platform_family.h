#pragma once
// Decides the device family once at start: sets isSmartphone and inputHeight.
void DecideDeviceFamily();

// True when the platform type names the Smartphone family (any letter case).
bool IsSmartphonePlatform(const wchar_t* platformType);
