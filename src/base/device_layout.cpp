/*
 * Holds the one layout in force; ChooseDevice replaces it whole.
 */
#include "base/device_layout.h"

namespace {
DeviceLayout current;
}  // namespace

const DeviceLayout& Device() { return current; }

void ChooseDevice(bool smartphone) { current = DeviceLayout{smartphone, smartphone ? 20 : 24}; }
