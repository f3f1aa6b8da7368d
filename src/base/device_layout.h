#pragma once
// The device family and the sizes that follow from it: decided once at
// start-up, read everywhere on the window thread.

struct DeviceLayout {
    bool isSmartphone = true;  // Smartphone (true) or Pocket PC
    int inputHeight = 20;      // height of the input line: 20 on Smartphone, 24 on Pocket PC
};

// The layout in force: Smartphone until start-up has chosen.
const DeviceLayout& Device();

// Start-up chooses the family once; tests that play both families choose again.
void ChooseDevice(bool smartphone);
