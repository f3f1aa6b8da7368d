#pragma once
#include <windows.h>

#include <string>

// zelto-help.htm in the program's folder, with the full path however long;
// empty when the program's path cannot be had.
std::wstring HelpFilePath();

// Opens the help file with the shell's "open" action (without a program for
// it, the device shows it in a window of its own); failures stay silent.
void OpenQuickHelp(HWND owner);
