#pragma once
// The keys of a soft-key bar, as read from a bar resource; and creation of a
// bar from keys and a menu directly (SHCreateMenuBar uses both).
#include <windows.h>
#include <string>
#include <vector>

struct SoftKey {
    UINT labelId = 0;      // string id of the text (0: none)
    std::wstring label;    // the text itself
    UINT command = 0;      // sent as WM_COMMAND when popup < 0
    int popup = -1;        // popup index in the bar's menu, -1: none
    bool hidden = false;   // label id 0: not drawn, does nothing
};

// A key with this text that sends this command.
inline SoftKey CommandKey(const wchar_t* label, UINT command) {
    SoftKey key;
    key.label = label;
    key.command = command;
    return key;
}

struct SoftKeyLayout {
    UINT menuId = 0;
    std::vector<SoftKey> keys;  // left key first; at most 2
};

// Reads a bar resource image (see soft_key_bar_resource.h). False when it is
// truncated, names more than two keys, or has bytes left over. Labels are
// left empty (only labelId is filled).
bool ParseSoftKeyLayout(const void* data, size_t bytes, SoftKeyLayout& layout);

// Creates a bar window for owner with these keys; the bar takes ownership of
// menu (which may be nullptr). nullptr on failure (the menu is then freed).
HWND CreateSoftKeyBar(HWND owner, const std::vector<SoftKey>& keys, HMENU menu, bool visible);
