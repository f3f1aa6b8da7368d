#include "mobile/html_viewer.h"

#include <string>

namespace {

struct ViewerState {
    std::wstring text;
};

ViewerState* StateOf(HWND window) {
    return reinterpret_cast<ViewerState*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

LRESULT CALLBACK ViewerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    ViewerState* state = StateOf(window);
    switch (message) {
    case WM_NCCREATE:
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new ViewerState));
        break;
    case WM_NCDESTROY:
        delete state;
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        break;
    case DTM_CLEAR:
        if (state) state->text.clear();
        return 0;
    case DTM_ADDSTYLE:
        return 0;
    case DTM_ADDTEXTW:
        if (state && lParam) state->text += reinterpret_cast<const wchar_t*>(lParam);
        return 0;
    case WM_GETTEXTLENGTH:
        return state ? static_cast<LRESULT>(state->text.size()) : 0;
    case WM_GETTEXT: {
        if (!state || wParam == 0 || !lParam) return 0;
        size_t n = state->text.size() < wParam - 1 ? state->text.size() : wParam - 1;
        auto* out = reinterpret_cast<wchar_t*>(lParam);
        state->text.copy(out, n);
        out[n] = L'\0';
        return static_cast<LRESULT>(n);
    }
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

bool InitHTMLControl(HINSTANCE instance) {
    WNDCLASSW cls{};
    if (GetClassInfoW(instance, L"DISPLAYCLASS", &cls)) return true;
    cls.style = CS_HREDRAW | CS_VREDRAW;
    cls.lpfnWndProc = ViewerProc;
    cls.hInstance = instance;
    cls.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    cls.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    cls.lpszClassName = L"DISPLAYCLASS";
    return RegisterClassW(&cls) != 0;
}
