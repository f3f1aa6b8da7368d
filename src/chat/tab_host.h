#pragma once
// What the tab set needs of the window it lives in: the window itself (parent
// of the strip and the views), the size of its usable area, the auto-scroll
// option, the input line's focus and the menus.
// The main window is the host; tests stand in for it.
#include <windows.h>

class TabHost {
public:
    virtual HWND HostWindow() const = 0;
    // The usable area: clientWidth by clientHeight.
    virtual SIZE ClientSize() const = 0;
    virtual bool AutoScrollOn() const = 0;
    virtual void FocusInput() = 0;
    virtual void RefreshMenus() = 0;

protected:
    ~TabHost() = default;
};
