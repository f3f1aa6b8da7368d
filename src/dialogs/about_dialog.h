#pragma once
#include "base/scoped_handles.h"
#include "dialogs/modal_dialog.h"

// "About Zelto": the program's icon, name and version.
class AboutDialog : public ModalDialog {
public:
    // Shows the dialog modally over owner until OK (or Cancel); returns 0.
    INT_PTR Run(HWND owner);

private:
    ScopedIcon icon;  // shown by the icon control, freed on close

    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    INT_PTR OnInitDialog();
    void OnClose();
};
