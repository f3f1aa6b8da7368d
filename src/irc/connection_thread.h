#pragma once
#include <windows.h>

// Body of the connection thread; the parameter is its ConnectionControl.
DWORD WINAPI ConnectionThread(LPVOID control);
