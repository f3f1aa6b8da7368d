#pragma once
// Decides the device family once at start: chooses the device layout.
void DecideDeviceFamily();

// True when the platform type names the Smartphone family (any letter case).
bool IsSmartphonePlatform(const wchar_t* platformType);
