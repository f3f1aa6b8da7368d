#pragma once
#include <windows.h>

#include "base/base_window.h"

// What the Back key does in a dialog on Smartphone: it closes the dialog (as
// Cancel), or the dialog takes it and hands it to the control with the focus,
// so that Back deletes in an edit. Pocket PC has no Back key.
enum class BackKey { Closes, ToFocusedControl };

// The device's start of a dialog: full screen, input panel down, the title-bar
// OK button on Pocket PC, and the soft-key bar `bar`, which on Smartphone
// hands Back to the dialog when asked. False when the bar cannot be created.
bool PrepareDialogForDevice(HWND dialog, int bar, BackKey back);
// The Smartphone or the Pocket PC choice, for the running device family.
int PickForFamily(int smartphoneChoice, int pocketPcChoice);
// Hands a Back key that reached the dialog to the control with the focus.
void HandBackKeyToFocus(WPARAM wParam, LPARAM lParam);

// Base of the program's modal dialogs: shows the layout of the running device
// family, routes every message through the derived class's map (see
// base/base_window.h) and takes the Back key where the dialog asked for it.
// The object outlives its window; `window` is set only while it is shown.
template <typename Derived>
class ModalDialog : public BaseDialog<Derived> {
public:
    using BaseDialog<Derived>::window;

protected:
    // Runs the dialog modally over owner from the Smartphone or Pocket PC
    // layout; returns 0 once it is closed, or -1 when it cannot be shown.
    INT_PTR RunModal(HWND owner, int smartphoneLayout, int pocketPcLayout) {
        return BaseDialog<Derived>::RunModal(owner, PickForFamily(smartphoneLayout, pocketPcLayout));
    }

    // The device's dialog start with the soft-key bar of the family (see
    // PrepareDialogForDevice). False when the bar cannot be created; the
    // caller then ends its initialisation.
    bool PrepareForDevice(int smartphoneBar, int pocketPcBar, BackKey back = BackKey::Closes) {
        return PrepareDialogForDevice(window, PickForFamily(smartphoneBar, pocketPcBar), back);
    }

    // Places a control over the whole client area.
    void FillClient(HWND control) {
        RECT client;
        GetClientRect(window, &client);
        MoveWindow(control, 0, 0, client.right, client.bottom, TRUE);
    }
    void Close() { EndDialog(window, 0); }
    HWND Item(int id) const { return GetDlgItem(window, id); }

private:
    friend class BaseDialog<Derived>;

    // The bar sends Back as WM_HOTKEY only to a dialog that took it.
    bool RouteMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
        if (message != WM_HOTKEY) return BaseDialog<Derived>::RouteMessage(message, wParam, lParam, result);
        HandBackKeyToFocus(wParam, lParam);
        result = 0;
        return true;
    }
};
