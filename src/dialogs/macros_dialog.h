#pragma once
// The Macros List dialog and the macros it shows.
#include "settings/macro_store.h"

class MacrosDialog {
public:
    MacrosDialog() { store.load(); }

    MacroStore store;
};
