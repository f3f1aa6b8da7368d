#include "mobile/soft_key_bar.h"

#include "mobile/soft_key_layout.h"

BOOL SHCreateMenuBar(SHMENUBARINFO* info) {
    return FALSE;
}

HWND SHFindMenuBar(HWND) {
    return nullptr;
}

bool ParseSoftKeyLayout(const void*, size_t, SoftKeyLayout&) {
    return false;
}

HWND CreateSoftKeyBar(HWND, const std::vector<SoftKey>&, HMENU menu, bool) {
    if (menu) DestroyMenu(menu);
    return nullptr;
}
