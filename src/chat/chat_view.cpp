// The chat view of each tab: one HTML document per tab, opened once and then
// appended to fragment by fragment, reset automatically before it grows long.
#include <utility>

#include "base/string_table.h"
#include "chat/chat_document.h"
#include "chat/chat_tabs.h"
#include "mobile/html_viewer.h"
#include "resource_ids.h"

namespace {

void Send(HWND view, UINT message, const wchar_t* text) {
    if (view) SendMessageW(view, message, 0, reinterpret_cast<LPARAM>(text));
}

// The oldest kept fragment's storage takes the new one: a flood of lines
// allocates nothing here.
void KeepRecent(ChatTab& tab, const std::wstring& html) {
    std::wstring kept;
    if (tab.recentLines.size() >= RECENT_LINES) {
        kept = std::move(tab.recentLines.front());
        tab.recentLines.pop_front();
    }
    kept.assign(html);
    tab.recentLines.push_back(std::move(kept));
}

}  // namespace

void ChatTabs::CreateView(ChatTab& tab, HWND parent, const RECT& area) {
    tab.view = CreateWindowExW(0, L"DISPLAYCLASS", L"", WS_CHILD, area.left, area.top, area.right - area.left,
                               area.bottom - area.top, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!tab.view) MessageBoxW(nullptr, L"Unable to create HTML control", L"Error", MB_OK);
    tab.viewPane = tab.view ? GetWindow(tab.view, GW_CHILD) : nullptr;
    // A line comes as an append and a scroll to the end: drawn once, after both.
    if (tab.view) SendMessageW(tab.view, VIEWER_DRAW_ON_REQUEST, TRUE, 0);
}

void ChatTabs::ResetDocument(ChatTab& tab) {
    tab.lineCount = 0;
    if (tab.view) SendMessageW(tab.view, VIEWER_CLEAR, 0, 0);
    Send(tab.view, VIEWER_ADD_STYLE, CHAT_STYLE);
    Send(tab.view, VIEWER_APPEND_HTML, DOCUMENT_HEAD);
}

void ChatTabs::AppendHtml(ChatTab& tab, const std::wstring& html) {
    if (tab.lineCount >= AUTO_CLEAR_LINES) {
        ResetDocument(tab);
        std::wstring notice = L"<span class=\"info\">" + LoadText(IDS_AUTO_CLEARED) + L"</span><br>";
        Send(tab.view, VIEWER_APPEND_HTML, notice.c_str());
        for (const std::wstring& recent : tab.recentLines) Send(tab.view, VIEWER_APPEND_HTML, recent.c_str());
        tab.lineCount = static_cast<unsigned>(tab.recentLines.size()) + 1;
    }
    Send(tab.view, VIEWER_APPEND_HTML, html.c_str());
    KeepRecent(tab, html);
    ++tab.lineCount;
}

bool ChatTabs::AppendLine(const std::wstring& name, const std::wstring& html) {
    int found = FindTab(name);
    if (found < 0) return false;
    ChatTab& tab = entries[found];
    AppendHtml(tab, html);
    if (tab.active) {
        if (owner->AutoScrollOn()) ScrollToEnd(tab);
        SendMessageW(tab.view, VIEWER_DRAW_CHANGES, 0, 0);
    } else if (!tab.unread) {
        tab.unread = true;
        RedrawStrip();
    }
    return true;
}

void ChatTabs::ClearActiveTab(const std::wstring& clearedLine) {
    for (unsigned i = 0; i < count; ++i) {
        if (!entries[i].active) continue;
        ResetDocument(entries[i]);
        std::wstring name = entries[i].name;
        AppendLine(name, clearedLine);
    }
}

void ChatTabs::ScrollToEnd(const ChatTab& tab) const {
    HWND inner = tab.viewPane;
    if (!inner) return;
    // Sent, not posted: the view is ours, so this is a plain call, where a post
    // and its retrieval are two round trips to the window server per line.
    SendMessageW(inner, WM_VSCROLL, SB_BOTTOM, 0);
    SendMessageW(inner, WM_KEYDOWN, VK_END, 0);
}
