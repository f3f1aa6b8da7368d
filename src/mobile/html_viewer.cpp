#include "mobile/html_viewer.h"

#include <memory>

#include "mobile/html_view.h"

namespace {

constexpr wchar_t VIEWER_CLASS[] = L"DISPLAYCLASS";
constexpr wchar_t PANE_CLASS[] = L"DISPLAYCLASS.pane";

using Handler = LRESULT (*)(HWND window, HtmlView& view, WPARAM wParam, LPARAM lParam);
struct Route {
    UINT message;
    Handler handler;
};

// The viewer keeps its pane's handle: asking the window tree for its child on
// every message would cost a round trip to the window server each time.
HWND PaneOf(HWND viewer) { return reinterpret_cast<HWND>(GetWindowLongPtrW(viewer, GWLP_USERDATA)); }

HtmlView* ViewOfPane(HWND pane) {
    return pane ? reinterpret_cast<HtmlView*>(GetWindowLongPtrW(pane, GWLP_USERDATA)) : nullptr;
}

LRESULT Dispatch(const Route* map, size_t size, HWND window, HtmlView* view, UINT message, WPARAM wParam,
                 LPARAM lParam) {
    if (view) {
        for (size_t i = 0; i < size; ++i)
            if (map[i].message == message) return map[i].handler(window, *view, wParam, lParam);
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

const wchar_t* TextOf(LPARAM lParam) { return lParam ? reinterpret_cast<const wchar_t*>(lParam) : L""; }

// --- the outer window: document messages and its text ---

LRESULT OnClear(HWND, HtmlView& view, WPARAM, LPARAM) {
    view.Clear();
    return 0;
}

LRESULT OnAddStyle(HWND, HtmlView& view, WPARAM, LPARAM lParam) {
    view.AddStyleSheet(TextOf(lParam));
    return 0;
}

LRESULT OnAppend(HWND, HtmlView& view, WPARAM plainText, LPARAM lParam) {
    view.Append(TextOf(lParam), plainText == 0);
    return 0;
}

LRESULT OnGetTextLength(HWND, HtmlView& view, WPARAM, LPARAM) {
    return static_cast<LRESULT>(view.TextLength());
}

LRESULT OnGetText(HWND, HtmlView& view, WPARAM capacity, LPARAM buffer) {
    if (!buffer) return 0;
    return static_cast<LRESULT>(view.CopyText(reinterpret_cast<wchar_t*>(buffer), capacity));
}

LRESULT OnViewerSize(HWND viewer, HtmlView&, WPARAM, LPARAM lParam) {
    MoveWindow(PaneOf(viewer), 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
    return 0;
}

LRESULT OnViewerFocus(HWND viewer, HtmlView&, WPARAM, LPARAM) {
    SetFocus(PaneOf(viewer));
    return 0;
}

const Route VIEWER_MAP[] = {
    {VIEWER_CLEAR, OnClear},          {VIEWER_ADD_STYLE, OnAddStyle},
    {VIEWER_APPEND_HTML, OnAppend},   {WM_GETTEXTLENGTH, OnGetTextLength},
    {WM_GETTEXT, OnGetText},          {WM_SIZE, OnViewerSize},
    {WM_SETFOCUS, OnViewerFocus},
};

LRESULT CALLBACK ViewerProc(HWND viewer, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        RECT client = {};
        GetClientRect(viewer, &client);
        HWND pane = CreateWindowExW(0, PANE_CLASS, L"", WS_CHILD | WS_VISIBLE | WS_VSCROLL, 0, 0, client.right,
                                    client.bottom, viewer, nullptr, GetModuleHandleW(nullptr), nullptr);
        SetWindowLongPtrW(viewer, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(pane));
        return pane ? 0 : -1;
    }
    return Dispatch(VIEWER_MAP, std::size(VIEWER_MAP), viewer, ViewOfPane(PaneOf(viewer)), message, wParam, lParam);
}

// --- the inner window: drawing, scrolling and keys ---

LRESULT OnPaint(HWND pane, HtmlView& view, WPARAM, LPARAM) {
    view.DrawDueFrame();
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(pane, &paint);
    if (dc) view.Paint(dc, paint.rcPaint);
    EndPaint(pane, &paint);
    return 0;
}

LRESULT OnPrintClient(HWND pane, HtmlView& view, WPARAM dc, LPARAM) {
    RECT client = {};
    GetClientRect(pane, &client);
    view.PaintCurrent(reinterpret_cast<HDC>(dc), client);
    return 0;
}

LRESULT OnEraseBackground(HWND, HtmlView&, WPARAM, LPARAM) {
    return 1;  // painting fills the background itself
}

LRESULT OnPaneSize(HWND, HtmlView& view, WPARAM, LPARAM lParam) {
    view.Resize(LOWORD(lParam), HIWORD(lParam));
    return 0;
}

LRESULT OnVScroll(HWND, HtmlView& view, WPARAM wParam, LPARAM) {
    switch (LOWORD(wParam)) {
    case SB_LINEUP: view.Scroll(HtmlView::Step::LineUp); break;
    case SB_LINEDOWN: view.Scroll(HtmlView::Step::LineDown); break;
    case SB_PAGEUP: view.Scroll(HtmlView::Step::PageUp); break;
    case SB_PAGEDOWN: view.Scroll(HtmlView::Step::PageDown); break;
    case SB_TOP: view.Scroll(HtmlView::Step::Top); break;
    case SB_BOTTOM: view.Scroll(HtmlView::Step::Bottom); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: view.ScrollToThumb(); break;
    }
    return 0;
}

LRESULT OnKeyDown(HWND pane, HtmlView& view, WPARAM key, LPARAM lParam) {
    switch (key) {
    case VK_UP: view.Scroll(HtmlView::Step::LineUp); break;
    case VK_DOWN: view.Scroll(HtmlView::Step::LineDown); break;
    case VK_PRIOR: view.Scroll(HtmlView::Step::PageUp); break;
    case VK_NEXT: view.Scroll(HtmlView::Step::PageDown); break;
    case VK_HOME: view.Scroll(HtmlView::Step::Top); break;
    case VK_END: view.Scroll(HtmlView::Step::Bottom); break;
    default: return DefWindowProcW(pane, WM_KEYDOWN, key, lParam);
    }
    return 0;
}

LRESULT OnMouseWheel(HWND, HtmlView& view, WPARAM wParam, LPARAM) {
    int notches = GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA;
    for (int i = 0; i < 3 * (notches < 0 ? -notches : notches); ++i)
        view.Scroll(notches > 0 ? HtmlView::Step::LineUp : HtmlView::Step::LineDown);
    return 0;
}

LRESULT OnPaneTimer(HWND pane, HtmlView& view, WPARAM timer, LPARAM lParam) {
    switch (timer) {
    case HtmlView::FRAME_TIMER: view.DrawDueFrame(); return 0;
    case HtmlView::BAR_TIMER: view.DrawSettledBar(); return 0;
    default: return DefWindowProcW(pane, WM_TIMER, timer, lParam);
    }
}

LRESULT OnGetDialogCode(HWND, HtmlView&, WPARAM, LPARAM) {
    return DLGC_WANTARROWS;
}

const Route PANE_MAP[] = {
    {WM_PAINT, OnPaint},           {WM_PRINTCLIENT, OnPrintClient},    {WM_ERASEBKGND, OnEraseBackground}, {WM_SIZE, OnPaneSize},
    {WM_VSCROLL, OnVScroll},       {WM_KEYDOWN, OnKeyDown},            {WM_MOUSEWHEEL, OnMouseWheel},
    {WM_GETDLGCODE, OnGetDialogCode}, {WM_TIMER, OnPaneTimer},
};

LRESULT CALLBACK PaneProc(HWND pane, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        // The view needs the pane's scroll bar, so it comes to life with WM_CREATE.
        return DefWindowProcW(pane, message, wParam, lParam);
    }
    if (message == WM_CREATE) {
        SetWindowLongPtrW(pane, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new HtmlView(pane)));
        return 0;
    }
    if (message == WM_NCDESTROY) {
        std::unique_ptr<HtmlView> view(ViewOfPane(pane));
        SetWindowLongPtrW(pane, GWLP_USERDATA, 0);
        return DefWindowProcW(pane, message, wParam, lParam);
    }
    return Dispatch(PANE_MAP, std::size(PANE_MAP), pane, ViewOfPane(pane), message, wParam, lParam);
}

bool RegisterOnce(HINSTANCE instance, const wchar_t* name, WNDPROC procedure, UINT style) {
    WNDCLASSW known = {};
    if (GetClassInfoW(instance, name, &known)) return true;
    WNDCLASSW windowClass = {};
    windowClass.style = style;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = name;
    return RegisterClassW(&windowClass) != 0;
}

}  // namespace

bool InitHTMLControl(HINSTANCE instance) {
    return RegisterOnce(instance, PANE_CLASS, PaneProc, 0) && RegisterOnce(instance, VIEWER_CLASS, ViewerProc, 0);
}
