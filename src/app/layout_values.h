#pragma once
// Process-wide layout values, decided once at start-up and read everywhere on
// the window thread.

extern bool isSmartphone;  // the device family: Smartphone (true) or Pocket PC
extern int inputHeight;    // height of the input line: 20 on Smartphone, 24 on Pocket PC
extern int clientWidth;    // width of the usable area
extern int clientHeight;   // height of the usable area
