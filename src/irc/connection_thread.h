#pragma once
#include <windows.h>

// Body of the connection thread; the parameter is the MainFrame.
DWORD WINAPI ConnectionThread(LPVOID frame);
