/*
 * Reads macro texts straight from a list view control by sending it item-count and item-text
 * messages.
 */
#include "settings/list_view_macro_items.h"

#include <commctrl.h>

size_t ListViewMacroItems::itemCount() const {
    LRESULT count = SendMessageW(listView, LVM_GETITEMCOUNT, 0, 0);
    return count > 0 ? static_cast<size_t>(count) : 0;
}

int ListViewMacroItems::itemText(size_t index, wchar_t* buffer, size_t capacity) const {
    if (capacity == 0) return -1;
    // Leaves an empty text in buffer if the control copies nothing.
    buffer[0] = L'\0';
    LVITEMW item{};
    item.iSubItem = 0;
    item.pszText = buffer;
    item.cchTextMax = static_cast<int>(capacity);
    LRESULT length = SendMessageW(listView, LVM_GETITEMTEXTW, index, reinterpret_cast<LPARAM>(&item));
    return static_cast<int>(length);
}
