/*
 * Draws a per-window title strip at the top of the screen showing its owner's current title and,
 * when the owner carries the done-button property, an "ok" button. Creating a bar stores it as a
 * property on the owner and, once per owner, replaces the owner's procedure with OwnerProc, which
 * forwards each message, then repaints the bar after WM_SETTEXT and forgets the owner at
 * WM_NCDESTROY. The done flag lives on the owner, so it outlasts any one bar; a tap on the button
 * posts WM_COMMAND IDOK to the owner.
 */
#include "mobile/title_bar.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/base_window.h"
#include "base/scoped_handles.h"
#include "mobile/device_platform.h"
#include "mobile/screen_bar.h"

namespace {

constexpr wchar_t BAR_CLASS[] = L"ZeltoTitleBar";
constexpr wchar_t BAR_PROPERTY[] = L"Zelto.TitleBar";
constexpr wchar_t DONE_BUTTON_PROPERTY[] = L"Zelto.DoneButton";

const COLORREF BUTTON_FACE = RGB(255, 255, 255);
const COLORREF BUTTON_TEXT = RGB(0, 0, 0);
constexpr int TEXT_INSET = 6;

// The bar window's object, made and deleted by the window itself.
class TitleBar : public BaseWindow<TitleBar, Ownership::WindowOwnsObject> {
public:
    explicit TitleBar(const CREATESTRUCTW& creation)
        : owner_(creation.hwndParent), titleFont_(CreateScreenBarFont()),
          buttonFont_(CreateFaceFont(L"Tahoma", -(TITLE_BAR_HEIGHT - 10), FW_BOLD)) {}

    static const Route MESSAGE_MAP[];

private:
    LRESULT OnCreate(WPARAM, LPARAM);
    LRESULT OnDestroy(WPARAM, LPARAM);
    LRESULT OnPaint(WPARAM, LPARAM);
    // A tap never activates the bar, so the owner stays the active window.
    LRESULT OnMouseActivate(WPARAM, LPARAM) { return MA_NOACTIVATE; }
    LRESULT OnLButtonDown(WPARAM, LPARAM lParam);

    RECT ButtonRect() const;
    void DrawButton(HDC dc);

    HWND owner_;
    ScopedFont titleFont_;
    ScopedFont buttonFont_;
};

const TitleBar::Route TitleBar::MESSAGE_MAP[] = {
    {WM_CREATE, &TitleBar::OnCreate},
    {WM_DESTROY, &TitleBar::OnDestroy},
    {WM_PAINT, &TitleBar::OnPaint},
    {WM_MOUSEACTIVATE, &TitleBar::OnMouseActivate},
    {WM_LBUTTONDOWN, &TitleBar::OnLButtonDown},
};

// The owners' title changes reach their bars: each owner's procedure is
// replaced by OwnerProc, the one it had kept here. (The common controls'
// subclassing looks its data up in a window property for every message the
// owner gets, a call to the window server each time: three for every chat
// line the main window shows.) Window thread only.
struct ReplacedProcedure {
    HWND owner;
    WNDPROC previous;
};
// Per-thread, so only owners replaced on the calling thread are found here.
thread_local std::vector<ReplacedProcedure> replaced;

WNDPROC PreviousProcedureOf(HWND owner) {
    for (const ReplacedProcedure& entry : replaced)
        if (entry.owner == owner) return entry.previous;
    return nullptr;
}

// The previous procedure runs first, so after WM_SETTEXT the new title is already in place when
// the bar repaints; after WM_NCDESTROY the entry and done flag are dropped, so a later window
// reusing the handle starts clean.
LRESULT CALLBACK OwnerProc(HWND owner, UINT message, WPARAM wParam, LPARAM lParam) {
    WNDPROC previous = PreviousProcedureOf(owner);
    LRESULT result = previous ? CallWindowProcW(previous, owner, message, wParam, lParam)
                              : DefWindowProcW(owner, message, wParam, lParam);
    if (message == WM_SETTEXT) {
        if (HWND bar = FindTitleBar(owner)) InvalidateRect(bar, nullptr, TRUE);
    } else if (message == WM_NCDESTROY) {
        RemovePropW(owner, DONE_BUTTON_PROPERTY);
        replaced.erase(std::remove_if(replaced.begin(), replaced.end(),
                                      [owner](const ReplacedProcedure& entry) { return entry.owner == owner; }),
                       replaced.end());
    }
    return result;
}

void FollowOwnerTitle(HWND owner) {
    if (PreviousProcedureOf(owner)) return;  // a bar made before follows it already
    auto previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(owner, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&OwnerProc)));
    // SetWindowLongPtrW returns null on failure; such an owner is not recorded and its title is
    // not followed.
    if (previous) replaced.push_back({owner, previous});
}

LRESULT TitleBar::OnCreate(WPARAM, LPARAM) {
    // Each new bar overwrites the property, so FindTitleBar returns the most recently created one.
    SetPropW(owner_, BAR_PROPERTY, window);
    FollowOwnerTitle(owner_);
    return 0;
}

LRESULT TitleBar::OnDestroy(WPARAM, LPARAM) {
    // Removed only if it still names this bar, so destroying an older bar does not hide a newer
    // one.
    if (GetPropW(owner_, BAR_PROPERTY) == window) RemovePropW(owner_, BAR_PROPERTY);
    return 0;
}

// The button at the right end, twice as wide as it is high.
RECT TitleBar::ButtonRect() const {
    RECT client = {};
    GetClientRect(window, &client);
    // Leaves 3 pixels above and below and 4 at the right: a 240-by-26 client gives height 20 and
    // the rectangle 196,3 to 236,23.
    int height = client.bottom - 6;
    return RECT{client.right - 4 - 2 * height, 3, client.right - 4, 3 + height};
}

void TitleBar::DrawButton(HDC dc) {
    RECT button = ButtonRect();
    ScopedBrush face(CreateSolidBrush(BUTTON_FACE));
    ScopedPen edge(CreatePen(PS_SOLID, 1, BUTTON_TEXT));
    ScopedSelection brush(dc, face.get()), pen(dc, edge.get()), font(dc, buttonFont_.get());
    RoundRect(dc, button.left, button.top, button.right, button.bottom, 8, 8);
    SetTextColor(dc, BUTTON_TEXT);
    DrawTextW(dc, L"ok", -1, &button, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

LRESULT TitleBar::OnPaint(WPARAM, LPARAM) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT client = {};
    GetClientRect(window, &client);
    ScopedBrush background(CreateSolidBrush(SCREEN_BAR_COLOR));
    FillRect(dc, &client, background.get());
    SetBkMode(dc, TRANSPARENT);
    bool done = HasDoneButton(owner_);
    RECT text = client;
    text.left += TEXT_INSET;
    // With the button shown, the title stops an inset short of it and is cut with an ellipsis.
    text.right = (done ? ButtonRect().left : client.right) - TEXT_INSET;
    // Sized length + 1 for the terminator, then shrunk to the count actually copied.
    std::wstring title(static_cast<size_t>(GetWindowTextLengthW(owner_)) + 1, L'\0');
    title.resize(static_cast<size_t>(GetWindowTextW(owner_, title.data(), static_cast<int>(title.size()))));
    {
        ScopedSelection font(dc, titleFont_.get());
        SetTextColor(dc, SCREEN_BAR_TEXT_COLOR);
        DrawTextW(dc, title.c_str(), -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    if (done) DrawButton(dc);
    EndPaint(window, &paint);
    return 0;
}

LRESULT TitleBar::OnLButtonDown(WPARAM, LPARAM lParam) {
    // Cast through short so coordinates keep their sign.
    POINT point = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    RECT button = ButtonRect();
    // Posted rather than sent, so the owner handles IDOK after this click handler has returned.
    if (HasDoneButton(owner_) && PtInRect(&button, point))
        PostMessageW(owner_, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    return 0;
}

}  // namespace

HWND CreateTitleBar(HWND owner) {
    if (!IsWindow(owner) || !RegisterClassOnce(TitleBar::WindowClass(BAR_CLASS))) return nullptr;
    return CreateScreenBar(BAR_CLASS, owner, DeviceScreenRect().top, TITLE_BAR_HEIGHT, nullptr, true);
}

HWND FindTitleBar(HWND owner) {
    return owner ? static_cast<HWND>(GetPropW(owner, BAR_PROPERTY)) : nullptr;
}

void ShowDoneButton(HWND owner, bool shown) {
    // The value 1 is only a non-null marker, which is all HasDoneButton tests for.
    if (shown) SetPropW(owner, DONE_BUTTON_PROPERTY, reinterpret_cast<HANDLE>(1));
    else RemovePropW(owner, DONE_BUTTON_PROPERTY);
    if (HWND bar = FindTitleBar(owner)) InvalidateRect(bar, nullptr, TRUE);
}

bool HasDoneButton(HWND owner) {
    return owner && GetPropW(owner, DONE_BUTTON_PROPERTY) != nullptr;
}
