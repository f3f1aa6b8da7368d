#pragma once
#include <windows.h>

#include "base/scoped_handles.h"

// A bold copy of a dialog's font given to all of its static children (labels
// and separators). The font lives until Free or destruction.
class BoldLabels {
public:
    void Apply(HWND dialog);
    void Free() { font.reset(); }
    HFONT Font() const { return font.get(); }

private:
    ScopedFont font;
};
