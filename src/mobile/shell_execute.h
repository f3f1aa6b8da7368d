#pragma once
// The shell's actions on a file, as the device performs them: ShellExecuteExW,
// and where no program is registered for an HTML file, the device's own
// viewer of it (see page_viewer.h), run over the request's window.
#include <windows.h>
#include <shellapi.h>

// As ShellExecuteExW. An "open" (or default) action on a .htm or .html file
// that no program is registered for shows the page instead and succeeds;
// every other failure is the shell's.
BOOL DeviceShellExecuteEx(SHELLEXECUTEINFOW* info);
