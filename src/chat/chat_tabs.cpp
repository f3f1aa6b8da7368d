/*
 * Manages the fixed array of tabs: entries[0..count) are the live ones, kept packed in order and
 * found by name ignoring case. Adding a tab measures its label, creates its view in the host's
 * area below the strip and opens its document. Selecting a tab hides every view, marks one tab
 * active and current, redraws the strip and brings the chosen view to its newest line before
 * showing it. Removing a tab destroys its view and moves the later tabs down one place.
 */
#include "chat/chat_tabs.h"

#include <utility>

#include "base/device_layout.h"

namespace {

// Ordinal comparison ignoring case, so "#Chat" and "#chat" are one tab whatever the user's locale.
bool SameName(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

void ShowView(HWND view, bool show) {
    if (view) ShowWindow(view, show ? SW_SHOW : SW_HIDE);
}

}  // namespace

bool ChatTabs::AddTab(const std::wstring& name) {
    // Refused when the set is full or the name is taken; the slot just past the last live tab is
    // reset before it is filled.
    if (count >= MAX_TABS || FindTab(name) >= 0) return false;
    ChatTab& tab = entries[count];
    tab = ChatTab{};
    tab.active = true;
    tab.name = name;
    tab.labelWidth = MeasureLabel(name);
    CreateView(tab, owner->HostWindow(), ViewArea());
    ResetDocument(tab);
    owner->FocusInput();
    // count grows last, so the new tab becomes visible to FindTab and the strip only once its view
    // and document exist.
    ++count;
    RedrawStrip();
    return true;
}

int ChatTabs::MeasureLabel(const std::wstring& name) const {
    SIZE size = {};
    if (strip) {
        // The strip's own default font, as the label width has always been measured.
        ScopedWindowDC dc(strip);
        if (dc.get()) GetTextExtentPoint32W(dc.get(), name.c_str(), static_cast<int>(name.size()), &size);
    }
    // Four pixels of padding: a 30-pixel name gives 34, and any name over 40 pixels is capped at
    // MAX_LABEL_WIDTH.
    int width = size.cx + 4;
    return width > MAX_LABEL_WIDTH ? MAX_LABEL_WIDTH : width;
}

RECT ChatTabs::ViewArea() const {
    SIZE client = owner->ClientSize();
    // Views span the client width between the 19-pixel strip and the input line; a 240x320 client
    // on Pocket PC gives 0,19 to 240,296.
    return RECT{0, STRIP_HEIGHT, client.cx, client.cy - Device().inputHeight};
}

bool ChatTabs::SelectTab(unsigned index) {
    if (index >= count) return false;
    for (unsigned i = 0; i < count; ++i) {
        entries[i].active = false;
        ShowView(entries[i].view, false);
    }
    ChatTab& tab = entries[index];
    tab.unread = false;
    tab.active = true;
    current = index;
    RedrawStrip();
    // The view is scrolled while still hidden, so it appears already at its end.
    FollowOnShow(tab);
    ShowView(tab.view, true);
    owner->RefreshMenus();
    return true;
}

bool ChatTabs::ActivateTab(const std::wstring& name) {
    // Unlike SelectTab, menus are refreshed only on a match; with no match no tab is active and
    // current keeps its old value.
    for (unsigned i = 0; i < count; ++i) {
        ChatTab& tab = entries[i];
        if (SameName(tab.name, name)) {
            tab.active = true;
            tab.unread = false;
            FollowOnShow(tab);
            ShowView(tab.view, true);
            owner->RefreshMenus();
            current = i;
        } else {
            ShowView(tab.view, false);
            tab.active = false;
        }
    }
    RedrawStrip();
    return true;
}

// A hidden view is not scrolled as its lines arrive: it catches up with its
// newest line as it is shown.
void ChatTabs::FollowOnShow(const ChatTab& tab) const {
    if (owner->AutoScrollOn()) ScrollToEnd(tab);
}

void ChatTabs::SelectPreviousTab() {
    if (count <= 1) return;
    // Starting at 1 gives the first tab no previous tab; when no tab is active, nothing happens.
    for (unsigned i = 1; i < count; ++i) {
        if (entries[i].active) {
            SelectTab(i - 1);
            return;
        }
    }
}

void ChatTabs::SelectNextTab() {
    // Stops before the last tab, which has no next tab.
    for (unsigned i = 0; i + 1 < count; ++i) {
        if (entries[i].active) {
            SelectTab(i + 1);
            return;
        }
    }
}

bool ChatTabs::RemoveTab(const std::wstring& name) {
    int found = FindTab(name);
    if (found < 0) return false;
    ChatTab& removed = entries[found];
    if (removed.view) DestroyWindow(removed.view);
    removed.view = nullptr;
    removed.viewPane = nullptr;
    removed.lineCount = 0;
    // Later tabs move down one place and keep their order; the freed last slot is reset so no name
    // or view lingers past count. current is left unchanged.
    for (unsigned i = static_cast<unsigned>(found); i + 1 < count; ++i) entries[i] = std::move(entries[i + 1]);
    entries[count - 1] = ChatTab{};
    --count;
    return true;
}

void ChatTabs::DestroyViews() {
    for (unsigned i = 0; i < count; ++i) {
        if (entries[i].view) DestroyWindow(entries[i].view);
        entries[i].view = nullptr;
        entries[i].viewPane = nullptr;
        entries[i].lineCount = 0;
    }
    // Names stay in their slots, but with count at 0 no lookup reaches them.
    count = 0;
}

int ChatTabs::FindTab(const std::wstring& name) const {
    for (unsigned i = 0; i < count; ++i)
        if (SameName(entries[i].name, name)) return static_cast<int>(i);
    return -1;
}

bool ChatTabs::IsKicked(const std::wstring& name) const {
    int found = FindTab(name);
    return found >= 0 && entries[found].kicked;
}

void ChatTabs::MarkKicked(const std::wstring& name, bool kicked) {
    int found = FindTab(name);
    if (found >= 0) entries[found].kicked = kicked;
}

std::wstring ChatTabs::ActiveTabName() const {
    for (unsigned i = 0; i < count; ++i)
        if (entries[i].active) return entries[i].name;
    return std::wstring();
}

std::wstring ChatTabs::TabName(unsigned index) const {
    return index < count ? entries[index].name : std::wstring();
}

HWND ChatTabs::CurrentView() const {
    // Checked against MAX_TABS rather than count; a slot past count holds a reset entry with a
    // null view.
    return current < MAX_TABS ? entries[current].view : nullptr;
}

HWND ChatTabs::TabView(unsigned index) const {
    return index < count ? entries[index].view : nullptr;
}
