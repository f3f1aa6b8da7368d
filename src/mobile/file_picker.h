#pragma once
// The device's file-open picker, in place of the desktop's common dialog
// (which is wider than the screen): a full-screen form with the folder, its
// subfolders and its files of the chosen type, the type list and the file
// name, "Open" and "Cancel" on the soft keys (on Pocket PC the title bar's OK
// opens too), Back to cancel. A folder opens with a double tap or the action
// key, "[..]" leads to the one above.
#include <windows.h>
#include <commdlg.h>

// Takes the request as GetOpenFileNameW does and honours hwndOwner,
// lpstrFilter with nFilterIndex (1-based; the type chosen last is written
// back), lpstrFile with nMaxFile (its text names the file to start from; the
// full path chosen is written there, with nFileOffset and nFileExtension),
// lpstrInitialDir, lpstrTitle ("Open" without one) and OFN_FILEMUSTEXIST (a
// name of no file is refused with a beep). The current directory is never
// changed. TRUE when a file was chosen; FALSE on Cancel, for a request it
// cannot take, or when the path does not fit into nMaxFile characters.
BOOL DeviceGetOpenFileName(OPENFILENAMEW* request);
