#pragma once
// The items of a list view control, in the control's order, as macros to store.
#include <windows.h>

#include "settings/macro_store.h"

class ListViewMacroItems : public MacroItemSource {
public:
    explicit ListViewMacroItems(HWND listView) : listView(listView) {}
    size_t itemCount() const override;
    int itemText(size_t index, wchar_t* buffer, size_t capacity) const override;

private:
    HWND listView;
};
