/*
 * The soft-key bar window. SHCreateMenuBar checks a bar resource and its menu, then
 * CreateSoftKeyBar passes the keys and menu as creation data to a SoftKeyBar. That object marks
 * itself on its owner with a property (read back by SHFindMenuBar) and holds the thread's key hook
 * while it lives. Presses arrive as posted BAR_PRESS_KEY messages, from the hook or from taps, and
 * leave as a WM_COMMAND, a popup menu or a WM_HOTKEY to the owner.
 */
#include "mobile/soft_key_bar.h"

#include "base/base_window.h"
#include "base/scoped_handles.h"
#include "mobile/device_platform.h"
#include "mobile/screen_bar.h"
#include "mobile/soft_key_layout.h"
#include "mobile/soft_key_routing.h"

namespace {

constexpr wchar_t BAR_CLASS[] = L"ZeltoSoftKeyBar";
constexpr wchar_t BAR_PROPERTY[] = L"Zelto.SoftKeyBar";

const COLORREF PRESSED_COLOR = RGB(49, 106, 197);
const COLORREF DIVIDER_COLOR = RGB(96, 104, 120);

using ScopedMenu = UniqueHandle<PointerHandleTraits<HMENU, &DestroyMenu>>;

// What a new bar window is made with; its owner is the window's parent.
struct BarContents {
    std::vector<SoftKey> keys;
    ScopedMenu menu;
};

// The bar window's object, made and deleted by the window itself.
class SoftKeyBar : public BaseWindow<SoftKeyBar, Ownership::WindowOwnsObject> {
public:
    // Takes the keys and menu out of the caller's BarContents; from here on the bar owns the menu
    // and destroys it along with itself.
    explicit SoftKeyBar(const CREATESTRUCTW& creation) : owner_(creation.hwndParent), font_(CreateScreenBarFont()) {
        if (auto* contents = static_cast<BarContents*>(creation.lpCreateParams)) {
            keys_ = std::move(contents->keys);
            menu_ = std::move(contents->menu);
        }
    }

    static const Route MESSAGE_MAP[];

private:
    LRESULT OnCreate(WPARAM, LPARAM);
    LRESULT OnDestroy(WPARAM, LPARAM);
    LRESULT OnPaint(WPARAM, LPARAM);
    LRESULT OnMouseActivate(WPARAM, LPARAM) { return MA_NOACTIVATE; }
    LRESULT OnLButtonDown(WPARAM, LPARAM lParam);
    LRESULT OnPressKey(WPARAM key, LPARAM);
    LRESULT OnBackOptions(WPARAM, LPARAM) { return backOptions_; }
    LRESULT OnGetMenu(WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(menu_.get()); }
    LRESULT OnGetSubMenu(WPARAM, LPARAM command);
    LRESULT OnOverrideKey(WPARAM key, LPARAM options);

    const SoftKey* KeyAt(size_t index) const;
    RECT KeyRect(size_t index) const;
    void OpenPopup(size_t index);
    void DrawKey(HDC dc, size_t index);

    HWND owner_;
    std::vector<SoftKey> keys_;
    ScopedMenu menu_;
    ScopedFont font_;
    LRESULT backOptions_ = 0;
    int pressed_ = -1;
    // Whether this bar holds a hook reference, so that it is released only once.
    bool routing_ = false;
};

const SoftKeyBar::Route SoftKeyBar::MESSAGE_MAP[] = {
    {WM_CREATE, &SoftKeyBar::OnCreate},
    {WM_DESTROY, &SoftKeyBar::OnDestroy},
    {WM_PAINT, &SoftKeyBar::OnPaint},
    {WM_MOUSEACTIVATE, &SoftKeyBar::OnMouseActivate},
    {WM_LBUTTONDOWN, &SoftKeyBar::OnLButtonDown},
    {BAR_PRESS_KEY, &SoftKeyBar::OnPressKey},
    {BAR_BACK_OPTIONS, &SoftKeyBar::OnBackOptions},
    {SHCMBM_GETMENU, &SoftKeyBar::OnGetMenu},
    {SHCMBM_GETSUBMENU, &SoftKeyBar::OnGetSubMenu},
    {SHCMBM_OVERRIDEKEY, &SoftKeyBar::OnOverrideKey},
};

LRESULT SoftKeyBar::OnCreate(WPARAM, LPARAM) {
    // A later bar on the same owner overwrites this property, which is why OnDestroy removes it
    // only while it still names this window.
    SetPropW(owner_, BAR_PROPERTY, window);
    RetainKeyRouting();
    routing_ = true;
    return 0;
}

LRESULT SoftKeyBar::OnDestroy(WPARAM, LPARAM) {
    if (GetPropW(owner_, BAR_PROPERTY) == window) RemovePropW(owner_, BAR_PROPERTY);
    if (routing_) ReleaseKeyRouting();
    routing_ = false;
    return 0;
}

const SoftKey* SoftKeyBar::KeyAt(size_t index) const {
    // Hidden keys and indexes past the end both count as no key, for drawing, for pressing and for
    // the divider alike.
    return index < keys_.size() && !keys_[index].hidden ? &keys_[index] : nullptr;
}

// The left key takes the left half of the bar, the right key the right half.
RECT SoftKeyBar::KeyRect(size_t index) const {
    RECT client = {};
    GetClientRect(window, &client);
    // On a 240-pixel bar, key 0 spans 0 to 120 and key 1 spans 120 to 240.
    int middle = client.right / 2;
    if (index == 0) client.right = middle;
    else client.left = middle;
    return client;
}

void SoftKeyBar::DrawKey(HDC dc, size_t index) {
    const SoftKey* key = KeyAt(index);
    if (!key) return;
    RECT area = KeyRect(index);
    if (static_cast<int>(index) == pressed_) {
        ScopedBrush pressed(CreateSolidBrush(PRESSED_COLOR));
        FillRect(dc, &area, pressed.get());
    }
    DrawTextW(dc, key->label.c_str(), -1, &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
}

LRESULT SoftKeyBar::OnPaint(WPARAM, LPARAM) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT client = {};
    GetClientRect(window, &client);
    ScopedBrush background(CreateSolidBrush(SCREEN_BAR_COLOR));
    FillRect(dc, &client, background.get());
    {
        ScopedSelection font(dc, font_.get());
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, SCREEN_BAR_TEXT_COLOR);
        for (size_t i = 0; i < keys_.size(); ++i) DrawKey(dc, i);
    }
    if (KeyAt(0) && KeyAt(1)) {
        ScopedPen divider(CreatePen(PS_SOLID, 1, DIVIDER_COLOR));
        ScopedSelection pen(dc, divider.get());
        int middle = client.right / 2;
        MoveToEx(dc, middle, 4, nullptr);
        LineTo(dc, middle, client.bottom - 4);
    }
    EndPaint(window, &paint);
    return 0;
}

LRESULT SoftKeyBar::OnLButtonDown(WPARAM, LPARAM lParam) {
    RECT client = {};
    GetClientRect(window, &client);
    int x = static_cast<short>(LOWORD(lParam));
    // The press is posted, so a tap takes the same path as F1 or F2 from the hook; x is read as
    // signed. On a 240-wide bar, a tap at x 50 posts PRESS_LEFT.
    PostMessageW(window, BAR_PRESS_KEY, x < client.right / 2 ? PRESS_LEFT : PRESS_RIGHT, 0);
    return 0;
}

LRESULT SoftKeyBar::OnPressKey(WPARAM press, LPARAM) {
    if (press == PRESS_BACK) {
        // Checked again here, since the options may change between the hook's post and this
        // message.
        if (backOptions_ & SHMBOF_NOTIFY) SendMessageW(owner_, WM_HOTKEY, 0, MAKELPARAM(0, VK_TBACK));
        return 0;
    }
    size_t index = press == PRESS_LEFT ? 0 : 1;
    const SoftKey* key = KeyAt(index);
    // Keys do nothing while the owner is disabled.
    if (!key || !IsWindowEnabled(owner_)) return 0;
    if (key->popup >= 0) OpenPopup(index);
    else SendMessageW(owner_, WM_COMMAND, MAKEWPARAM(key->command, 0), 0);
    return 0;
}

void SoftKeyBar::OpenPopup(size_t index) {
    HMENU popup = GetSubMenu(menu_.get(), KeyAt(index)->popup);
    if (!popup) return;
    RECT bar = {};
    GetWindowRect(window, &bar);
    UINT align = index == 0 ? TPM_LEFTALIGN : TPM_RIGHTALIGN;
    int x = index == 0 ? bar.left : bar.right;
    // Highlights the key and tells the hook that a popup is open; TrackPopupMenuEx returns only
    // when the menu closes, after which both are undone.
    pressed_ = static_cast<int>(index);
    InvalidateRect(window, nullptr, TRUE);
    SetPopupOpen(true);
    // Bottom-aligned at the bar's top edge, so the menu opens above the key: starting at the left
    // edge for key 0, ending at the right edge for key 1.
    TrackPopupMenuEx(popup, align | TPM_BOTTOMALIGN | TPM_LEFTBUTTON, x, bar.top, owner_, nullptr);
    SetPopupOpen(false);
    pressed_ = -1;
    InvalidateRect(window, nullptr, TRUE);
}

LRESULT SoftKeyBar::OnGetSubMenu(WPARAM, LPARAM command) {
    for (const SoftKey& key : keys_)
        if (key.command == static_cast<UINT>(command) && key.popup >= 0)
            return reinterpret_cast<LRESULT>(GetSubMenu(menu_.get(), key.popup));
    return 0;
}

LRESULT SoftKeyBar::OnOverrideKey(WPARAM key, LPARAM options) {
    if (key != VK_TBACK) return FALSE;
    // Only the bits named in the low word change, taking their values from the high word. Options
    // 0x00030003 set NODEFAULT and NOTIFY; 0x00020000 clears NOTIFY and keeps NODEFAULT.
    LRESULT mask = LOWORD(options) & (SHMBOF_NODEFAULT | SHMBOF_NOTIFY);
    backOptions_ = (backOptions_ & ~mask) | (HIWORD(options) & mask);
    return TRUE;
}

bool LoadLayout(const SHMENUBARINFO& info, HINSTANCE resources, SoftKeyLayout& layout) {
    if (info.dwFlags & SHCMBF_EMPTYBAR) return true;
    HRSRC found = FindResourceW(resources, MAKEINTRESOURCEW(info.nToolBarId), MAKEINTRESOURCEW(10) /* RT_RCDATA */);
    HGLOBAL loaded = found ? LoadResource(resources, found) : nullptr;
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data || !ParseSoftKeyLayout(data, SizeofResource(resources, found), layout)) return false;
    for (SoftKey& key : layout.keys) {
        const wchar_t* text = nullptr;
        // With a buffer size of 0, LoadStringW stores a read-only pointer into the resource and
        // returns the length; that text need not end in a null, hence the assign with the length.
        // A missing string leaves the label empty.
        int length = key.labelId ? LoadStringW(resources, key.labelId, reinterpret_cast<wchar_t*>(&text), 0) : 0;
        if (length > 0) key.label.assign(text, length);
    }
    return true;
}

bool PopupsExist(const SoftKeyLayout& layout, HMENU menu) {
    for (const SoftKey& key : layout.keys)
        if (key.popup >= 0 && (!menu || !GetSubMenu(menu, key.popup))) return false;
    return true;
}

}  // namespace

HWND CreateSoftKeyBar(HWND owner, const std::vector<SoftKey>& keys, HMENU menu, bool visible) {
    // The menu is wrapped before any check, so it is freed on each early return below.
    BarContents contents = {keys, ScopedMenu(menu)};
    if (!IsWindow(owner) || keys.size() > 2 || !RegisterClassOnce(SoftKeyBar::WindowClass(BAR_CLASS))) return nullptr;
    RECT screen = DeviceScreenRect();
    return CreateScreenBar(BAR_CLASS, owner, screen.bottom - SOFTKEY_BAR_HEIGHT, SOFTKEY_BAR_HEIGHT, &contents,
                           visible);
}

BOOL SHCreateMenuBar(SHMENUBARINFO* info) {
    if (!info || info->cbSize < SHMENUBARINFO_DEVICE_SIZE || !IsWindow(info->hwndParent)) return FALSE;
    info->hwndMB = nullptr;
    HINSTANCE resources = info->hInstRes ? info->hInstRes : GetModuleHandleW(nullptr);
    SoftKeyLayout layout;
    if (!LoadLayout(*info, resources, layout)) return FALSE;
    ScopedMenu menu(layout.menuId ? LoadMenuW(resources, MAKEINTRESOURCEW(layout.menuId)) : nullptr);
    // Fails when a named menu does not load or lacks a popup that a key needs; the menu is freed
    // in that case.
    if ((layout.menuId && !menu) || !PopupsExist(layout, menu.get())) return FALSE;
    // release hands the menu to CreateSoftKeyBar, which owns it even if creation fails.
    info->hwndMB = CreateSoftKeyBar(info->hwndParent, layout.keys, menu.release(), !(info->dwFlags & SHCMBF_HIDDEN));
    return info->hwndMB != nullptr;
}

HWND SHFindMenuBar(HWND owner) {
    return owner ? static_cast<HWND>(GetPropW(owner, BAR_PROPERTY)) : nullptr;
}
