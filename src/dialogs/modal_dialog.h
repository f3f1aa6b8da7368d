#pragma once
#include <windows.h>

// Base of the program's modal dialogs: shows the layout of the running device
// family and hands every message of the dialog to the derived class's map.
// The object outlives its window; `window` is set only while it is shown.
class ModalDialog {
public:
    HWND window = nullptr;

protected:
    ModalDialog() = default;
    ~ModalDialog() = default;

    // Runs the dialog modally over owner from the Smartphone or Pocket PC
    // layout; returns 0 once it is closed, or -1 when it cannot be shown.
    INT_PTR RunModal(HWND owner, int smartphoneLayout, int pocketPcLayout);
    // The dialog's message map: returns TRUE for a message it handled.
    virtual INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;

    // The device's dialog start: full screen, input panel down, the title-bar
    // OK button on Pocket PC, and the soft-key bar of the family. False when
    // the bar cannot be created; the caller then ends its initialisation.
    bool PrepareForDevice(int smartphoneBar, int pocketPcBar);
    // Smartphone: the Back key reaches the dialog as WM_HOTKEY instead of
    // closing it; hand it on with SHSendBackToFocusWindow.
    void OverrideBackKey();

    // Places a control over the whole client area.
    void FillClient(HWND control);
    void Close() { EndDialog(window, 0); }
    HWND Item(int id) const { return GetDlgItem(window, id); }

private:
    HWND menuBar = nullptr;
    static INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
};
