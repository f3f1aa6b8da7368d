#pragma once
#include "base/scoped_handles.h"
#include "dialogs/modal_dialog.h"

// "About Zelto": the program's icon, name and version.
class AboutDialog : public ModalDialog<AboutDialog> {
public:
    // Shows the dialog modally over owner until OK (or Cancel); returns 0.
    INT_PTR Run(HWND owner);

    static const Route MESSAGE_MAP[];

private:
    ScopedIcon icon;  // shown by the icon control, freed on close

    LRESULT OnInitDialog(WPARAM, LPARAM);
    LRESULT OnCommand(WPARAM, LPARAM);
};
