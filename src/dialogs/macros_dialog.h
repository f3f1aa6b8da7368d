#pragma once
// The Macros List dialog and the macros it shows.
#include "dialogs/modal_dialog.h"
#include "settings/macro_store.h"

class MacrosDialog : public ModalDialog<MacrosDialog> {
public:
    MacrosDialog() { store.load(); }

    // Shows the macros of `store` modally over owner, sorted, to be added,
    // edited, deleted or pasted into `pasteTarget` (set it to the input line
    // first). Whatever closes the dialog, the list as it then stands replaces
    // the store and is written to the registry; but when its soft keys could
    // not be shown, only OK does. Returns 0.
    INT_PTR Run(HWND owner);

    MacroStore store;
    HWND pasteTarget = nullptr;

    static const Route MESSAGE_MAP[];

private:
    bool editing = false;  // an item's text is being edited after "Edit"
    bool storeOnClose = false;  // the soft keys are shown, or OK was pressed

    LRESULT OnInitDialog(WPARAM, LPARAM);
    LRESULT OnCommand(WPARAM, LPARAM);
    LRESULT OnNotify(WPARAM, LPARAM);
    void OnPaste(int item);
    void OnAdd();
    void OnEdit(int item);
    void OnDelete(int item);
    void OnOk();
    void StoreAndClose();
    void ShowPopupMenu(POINT screenPoint);
    int SelectedItem() const;
    HWND List() const;
};
