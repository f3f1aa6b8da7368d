#pragma once
// Command numbers of the menu items that come in rows, in menu order.
#include <array>

#include <windows.h>

#include "resources/resource_ids.h"

// "Switch to Tab": the item at position i selects tab i.
inline constexpr std::array<UINT, 5> SWITCH_TAB_COMMANDS = {ID_TAB1, ID_TAB2, ID_TAB3, ID_TAB4, ID_TAB5};

// "Last Messages": the item at position k shows sent line 9 - k, so "0" is the newest.
inline constexpr std::array<UINT, 10> LAST_MESSAGE_COMMANDS = {
    ID_LAST_MESSAGE0, ID_LAST_MESSAGE1, ID_LAST_MESSAGE2, ID_LAST_MESSAGE3, ID_LAST_MESSAGE4,
    ID_LAST_MESSAGE5, ID_LAST_MESSAGE6, ID_LAST_MESSAGE7, ID_LAST_MESSAGE8, ID_LAST_MESSAGE9};
