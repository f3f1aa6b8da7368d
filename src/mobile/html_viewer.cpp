/*
 * Implements the viewer control as two windows: an outer window that takes the document messages
 * declared in html_viewer.h, and an inner pane, created in the outer window's WM_CREATE and sized
 * to fill it, that owns the HtmlView. The pane turns scroll, key, wheel, pointer, timer and paint
 * messages into calls on that view. The outer window reaches the view through the pane's handle,
 * so once the pane is gone its document messages do nothing and text queries fall back to default
 * handling. InitHTMLControl must register both classes before a viewer is created.
 */
#include "mobile/html_viewer.h"

#include <optional>

#include "base/base_window.h"
#include "mobile/html_view.h"

namespace {

// The outer window's class; page_viewer.cpp creates the control by this same literal name, so the
// two must agree.
constexpr wchar_t VIEWER_CLASS[] = L"DISPLAYCLASS";
// The inner pane's class, created only by Viewer::OnCreate.
constexpr wchar_t PANE_CLASS[] = L"DISPLAYCLASS.pane";

// --- the inner window: drawing, scrolling and keys ---

class ViewerPane : public BaseWindow<ViewerPane, Ownership::WindowOwnsObject> {
public:
    explicit ViewerPane(const CREATESTRUCTW&) {}

    static const Route MESSAGE_MAP[];

    HtmlView* View() { return view_ ? &*view_ : nullptr; }

private:
    LRESULT OnCreate(WPARAM, LPARAM);
    LRESULT OnPaint(WPARAM, LPARAM);
    LRESULT OnPrintClient(WPARAM dc, LPARAM);
    LRESULT OnEraseBackground(WPARAM, LPARAM) { return 1; }  // painting fills the background itself
    LRESULT OnSize(WPARAM, LPARAM lParam);
    LRESULT OnVScroll(WPARAM wParam, LPARAM);
    LRESULT OnKeyDown(WPARAM key, LPARAM lParam);
    LRESULT OnMouseWheel(WPARAM wParam, LPARAM);
    LRESULT OnTimer(WPARAM timer, LPARAM lParam);
    LRESULT OnGetDialogCode(WPARAM, LPARAM message);
    LRESULT OnLButtonDown(WPARAM, LPARAM lParam);
    LRESULT OnMouseMove(WPARAM, LPARAM lParam);
    LRESULT OnLButtonUp(WPARAM, LPARAM);
    LRESULT OnCaptureChanged(WPARAM, LPARAM);
    LRESULT OnGetScrollInfo(WPARAM, LPARAM info);

    // The view needs the pane's size, so it comes to life with WM_CREATE.
    std::optional<HtmlView> view_;
};

// Every handler below dereferences view_ without a check, so each routed message must come after
// WM_CREATE, which is the one that builds the view.
const ViewerPane::Route ViewerPane::MESSAGE_MAP[] = {
    {WM_CREATE, &ViewerPane::OnCreate},
    {WM_PAINT, &ViewerPane::OnPaint},
    {WM_PRINTCLIENT, &ViewerPane::OnPrintClient},
    {WM_ERASEBKGND, &ViewerPane::OnEraseBackground},
    {WM_SIZE, &ViewerPane::OnSize},
    {WM_VSCROLL, &ViewerPane::OnVScroll},
    {WM_KEYDOWN, &ViewerPane::OnKeyDown},
    {WM_MOUSEWHEEL, &ViewerPane::OnMouseWheel},
    {WM_TIMER, &ViewerPane::OnTimer},
    {WM_GETDLGCODE, &ViewerPane::OnGetDialogCode},
    {WM_LBUTTONDOWN, &ViewerPane::OnLButtonDown},
    {WM_MOUSEMOVE, &ViewerPane::OnMouseMove},
    {WM_LBUTTONUP, &ViewerPane::OnLButtonUp},
    {WM_CAPTURECHANGED, &ViewerPane::OnCaptureChanged},
    {SBM_GETSCROLLINFO, &ViewerPane::OnGetScrollInfo},
};

LRESULT ViewerPane::OnCreate(WPARAM, LPARAM) {
    // The view is built on the pane's own handle, the window it draws into.
    view_.emplace(window);
    return 0;
}

LRESULT ViewerPane::OnPaint(WPARAM, LPARAM) {
    // Runs before BeginPaint so that a frame already due is drawn with this paint instead of
    // waiting for FRAME_TIMER.
    view_->PrepareForPaint();
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    // BeginPaint can return a null DC; EndPaint is still called to close the paint.
    if (dc) view_->Paint(dc, paint.rcPaint);
    EndPaint(window, &paint);
    return 0;
}

LRESULT ViewerPane::OnPrintClient(WPARAM dc, LPARAM) {
    RECT client = {};
    GetClientRect(window, &client);
    // Draws the whole client area as the document sits at its scroll position now, whatever the
    // pane's pixels show, for a caller that prints the window into its own DC.
    view_->PaintCurrent(reinterpret_cast<HDC>(dc), client);
    return 0;
}

LRESULT ViewerPane::OnSize(WPARAM, LPARAM lParam) {
    // LOWORD and HIWORD give the client width and height, scroll bar strip included.
    view_->Resize(LOWORD(lParam), HIWORD(lParam));
    return 0;
}

LRESULT ViewerPane::OnVScroll(WPARAM wParam, LPARAM) {
    // Scroll bar codes map one for one onto the view's steps; other codes such as SB_ENDSCROLL are
    // ignored.
    switch (LOWORD(wParam)) {
    case SB_LINEUP: view_->Scroll(HtmlView::Step::LineUp); break;
    case SB_LINEDOWN: view_->Scroll(HtmlView::Step::LineDown); break;
    case SB_PAGEUP: view_->Scroll(HtmlView::Step::PageUp); break;
    case SB_PAGEDOWN: view_->Scroll(HtmlView::Step::PageDown); break;
    case SB_TOP: view_->Scroll(HtmlView::Step::Top); break;
    case SB_BOTTOM: view_->Scroll(HtmlView::Step::Bottom); break;
    case SB_THUMBTRACK:
    // Dragging and the final drop both go to the same absolute position, so the text follows the
    // thumb while it moves.
    case SB_THUMBPOSITION: view_->ScrollTo(HIWORD(wParam)); break;
    }
    return 0;
}

LRESULT ViewerPane::OnKeyDown(WPARAM key, LPARAM lParam) {
    switch (key) {
    case VK_UP: view_->Scroll(HtmlView::Step::LineUp); break;
    case VK_DOWN: view_->Scroll(HtmlView::Step::LineDown); break;
    case VK_PRIOR: view_->Scroll(HtmlView::Step::PageUp); break;
    case VK_NEXT: view_->Scroll(HtmlView::Step::PageDown); break;
    case VK_HOME: view_->Scroll(HtmlView::Step::Top); break;
    case VK_END: view_->Scroll(HtmlView::Step::Bottom); break;
    // GetKeyState is negative while Shift is held, so Shift+Tab steps back to the previous link.
    case VK_TAB: view_->SelectLink(GetKeyState(VK_SHIFT) < 0 ? -1 : 1); break;
    case VK_RIGHT: view_->SelectLink(1); break;
    case VK_LEFT: view_->SelectLink(-1); break;
    case VK_RETURN: view_->FollowSelectedLink(); break;
    default: return DefaultHandling(WM_KEYDOWN, key, lParam);
    }
    return 0;
}

// In a dialog the pane takes the arrows, Tab while there are links to move
// between, and the action key while a link is selected; otherwise the dialog
// has them.
LRESULT ViewerPane::OnGetDialogCode(WPARAM, LPARAM message) {
    LRESULT code = DLGC_WANTARROWS;
    if (view_->HasLinks()) code |= DLGC_WANTTAB;
    const MSG* pending = reinterpret_cast<const MSG*>(message);
    // lParam may be null or point to the message being checked; only a keydown of VK_RETURN is
    // inspected.
    if (pending && pending->message == WM_KEYDOWN && pending->wParam == VK_RETURN && view_->HasSelectedLink())
        code |= DLGC_WANTMESSAGE;
    return code;
}

LRESULT ViewerPane::OnLButtonDown(WPARAM, LPARAM lParam) {
    // Coordinates are cast to short so a point left of or above the pane arrives negative rather
    // than as a large word; capture is taken only when Press grabbed the thumb, so later moves
    // reach the pane even outside it.
    if (view_->Press(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)))) SetCapture(window);
    return 0;
}

LRESULT ViewerPane::OnMouseMove(WPARAM, LPARAM lParam) {
    // Moves are passed on only while the pane holds the capture, that is during a thumb drag; only
    // y matters to the thumb.
    if (GetCapture() == window) view_->DragThumb(static_cast<short>(HIWORD(lParam)));
    return 0;
}

LRESULT ViewerPane::OnLButtonUp(WPARAM, LPARAM) {
    // Releasing the capture sends WM_CAPTURECHANGED, which is where the thumb is let go.
    if (GetCapture() == window) ReleaseCapture();
    return 0;
}

LRESULT ViewerPane::OnCaptureChanged(WPARAM, LPARAM) {
    // Reached on a normal button release and also when another window takes the capture, so the
    // drag ends either way.
    view_->ReleaseThumb();
    return 0;
}

// The pane answers as its scroll bar would, for automation and tests.
LRESULT ViewerPane::OnGetScrollInfo(WPARAM, LPARAM info) {
    auto* wanted = reinterpret_cast<SCROLLINFO*>(info);
    if (!wanted || wanted->cbSize != sizeof(SCROLLINFO)) return FALSE;
    UINT mask = wanted->fMask;
    *wanted = view_->ScrollState();
    // The full state overwrites the structure, fMask included, so the caller's mask is put back
    // afterwards.
    wanted->fMask = mask;
    return TRUE;
}

LRESULT ViewerPane::OnMouseWheel(WPARAM wParam, LPARAM) {
    // Whole notches only: a delta of 240 gives 2 notches and six LineUp steps, -120 gives three
    // LineDown steps, and a partial delta smaller than 120 in size scrolls nothing.
    int notches = GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA;
    for (int i = 0; i < 3 * (notches < 0 ? -notches : notches); ++i)
        view_->Scroll(notches > 0 ? HtmlView::Step::LineUp : HtmlView::Step::LineDown);
    return 0;
}

LRESULT ViewerPane::OnTimer(WPARAM timer, LPARAM lParam) {
    switch (timer) {
    // Each due frame is drawn from here; other timers go to default handling.
    case HtmlView::FRAME_TIMER: view_->DrawDueFrame(); return 0;
    default: return DefaultHandling(WM_TIMER, timer, lParam);
    }
}

// --- the outer window: document messages and its text ---

class Viewer : public BaseWindow<Viewer, Ownership::WindowOwnsObject> {
public:
    explicit Viewer(const CREATESTRUCTW&) {}

    static const Route MESSAGE_MAP[];

private:
    LRESULT OnCreate(WPARAM, LPARAM);
    LRESULT OnClear(WPARAM, LPARAM);
    LRESULT OnAddStyle(WPARAM, LPARAM lParam);
    LRESULT OnAppend(WPARAM plainText, LPARAM lParam);
    LRESULT OnGetTextLength(WPARAM, LPARAM);
    LRESULT OnGetText(WPARAM capacity, LPARAM buffer);
    LRESULT OnGetTitle(WPARAM capacity, LPARAM buffer);
    LRESULT OnDrawOnRequest(WPARAM onRequest, LPARAM);
    LRESULT OnDrawChanges(WPARAM, LPARAM);
    LRESULT OnSize(WPARAM, LPARAM lParam);
    LRESULT OnSetFocus(WPARAM, LPARAM);

    // The pane's view; null once the pane is gone.
    HtmlView* View() const;

    // Kept: asking the window tree for the child on every message would cost
    // a round trip to the window server each time.
    HWND pane_ = nullptr;
};

// Document messages arrive at the outer window, not the pane, and are forwarded to the view
// through View().
const Viewer::Route Viewer::MESSAGE_MAP[] = {
    {WM_CREATE, &Viewer::OnCreate},
    {VIEWER_CLEAR, &Viewer::OnClear},
    {VIEWER_ADD_STYLE, &Viewer::OnAddStyle},
    {VIEWER_APPEND_HTML, &Viewer::OnAppend},
    {WM_GETTEXTLENGTH, &Viewer::OnGetTextLength},
    {WM_GETTEXT, &Viewer::OnGetText},
    {VIEWER_GET_TITLE, &Viewer::OnGetTitle},
    {VIEWER_DRAW_ON_REQUEST, &Viewer::OnDrawOnRequest},
    {VIEWER_DRAW_CHANGES, &Viewer::OnDrawChanges},
    {WM_SIZE, &Viewer::OnSize},
    {WM_SETFOCUS, &Viewer::OnSetFocus},
};

// A null lParam is handled as empty text instead of being read.
const wchar_t* TextOf(LPARAM lParam) { return lParam ? reinterpret_cast<const wchar_t*>(lParam) : L""; }

HtmlView* Viewer::View() const {
    // Looked up on each call rather than cached, since the pane's window owns the object and
    // destroying that window takes the view with it.
    ViewerPane* pane = ViewerPane::FromWindow(pane_);
    return pane ? pane->View() : nullptr;
}

LRESULT Viewer::OnCreate(WPARAM, LPARAM) {
    RECT client = {};
    GetClientRect(window, &client);
    // The pane covers the whole client area from the start; OnSize keeps it that way.
    pane_ = CreateWindowExW(0, PANE_CLASS, L"", WS_CHILD | WS_VISIBLE, 0, 0, client.right,
                            client.bottom, window, nullptr, GetModuleHandleW(nullptr), nullptr);
    // Returning -1 from WM_CREATE makes creating the viewer itself fail when the pane could not be
    // made.
    return pane_ ? 0 : -1;
}

LRESULT Viewer::OnClear(WPARAM, LPARAM) {
    if (HtmlView* view = View()) view->Clear();
    return 0;
}

LRESULT Viewer::OnAddStyle(WPARAM, LPARAM lParam) {
    if (HtmlView* view = View()) view->AddStyleSheet(TextOf(lParam));
    return 0;
}

LRESULT Viewer::OnAppend(WPARAM plainText, LPARAM lParam) {
    // wParam 0 means lParam is HTML, so asHtml is the inverse of the plainText flag.
    if (HtmlView* view = View()) view->Append(TextOf(lParam), plainText == 0);
    return 0;
}

LRESULT Viewer::OnGetTextLength(WPARAM wParam, LPARAM lParam) {
    HtmlView* view = View();
    // Without a view, default handling reports the length of the window's own caption.
    return view ? static_cast<LRESULT>(view->TextLength()) : DefaultHandling(WM_GETTEXTLENGTH, wParam, lParam);
}

LRESULT Viewer::OnGetText(WPARAM capacity, LPARAM buffer) {
    HtmlView* view = View();
    if (!view) return DefaultHandling(WM_GETTEXT, capacity, buffer);
    // A null buffer copies nothing and reports zero characters.
    if (!buffer) return 0;
    // capacity comes straight from wParam as the buffer size in characters; CopyText decides how
    // much fits.
    return static_cast<LRESULT>(view->CopyText(reinterpret_cast<wchar_t*>(buffer), capacity));
}

LRESULT Viewer::OnGetTitle(WPARAM capacity, LPARAM buffer) {
    HtmlView* view = View();
    // Zero capacity leaves no room even for the terminator, so nothing is written.
    if (!view || !buffer || capacity == 0) return 0;
    // At most capacity - 1 characters are copied and the terminator goes after them: with capacity
    // 4 and the title "Chat room" the buffer gets "Cha" and 3 is returned.
    size_t length = view->Title().copy(reinterpret_cast<wchar_t*>(buffer), capacity - 1);
    reinterpret_cast<wchar_t*>(buffer)[length] = L'\0';
    return static_cast<LRESULT>(length);
}

LRESULT Viewer::OnDrawOnRequest(WPARAM onRequest, LPARAM) {
    // Any nonzero wParam turns request mode on; zero goes back to drawing at the next paint.
    if (HtmlView* view = View()) view->SetDrawOnRequest(onRequest != 0);
    return 0;
}

LRESULT Viewer::OnDrawChanges(WPARAM, LPARAM) {
    // In request mode this is what draws the first change after a quiet spell.
    if (HtmlView* view = View()) view->DrawRequestedFrame();
    return 0;
}

LRESULT Viewer::OnSize(WPARAM, LPARAM lParam) {
    // The pane always fills the outer window; TRUE repaints it at its new size.
    MoveWindow(pane_, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
    return 0;
}

LRESULT Viewer::OnSetFocus(WPARAM, LPARAM) {
    // Keys go to the window with the focus and the pane is the one that handles them, so focus
    // given to the viewer is handed on.
    SetFocus(pane_);
    return 0;
}

// windowClass is taken by value, so filling in hInstance leaves the caller's structure unchanged.
bool RegisterIn(HINSTANCE instance, WNDCLASSW windowClass) {
    windowClass.hInstance = instance;
    return RegisterClassOnce(windowClass);
}

}  // namespace

bool InitHTMLControl(HINSTANCE instance) {
    // The pane draws its frames through its own device context, kept with
    // the window instead of fetched for every frame.
    WNDCLASSW pane = ViewerPane::WindowClass(PANE_CLASS);
    pane.style |= CS_OWNDC;
    // The viewer class is registered only after the pane's class succeeded, since a viewer cannot
    // be created without its pane.
    return RegisterIn(instance, pane) &&
           RegisterIn(instance, Viewer::WindowClass(VIEWER_CLASS));
}
