#pragma once
// The tab set of the main window: up to ten tabs, each with its own HTML chat
// view, and the painted strip of tab labels above the views. Tab names are
// compared without regard to case; tab 0 is "System".
#include <windows.h>

#include <deque>
#include <string>

#include "base/base_window.h"
#include "base/scoped_handles.h"
#include "chat/tab_host.h"

class ChatTabs;

constexpr unsigned MAX_TABS = 10;
constexpr wchar_t SYSTEM_TAB[] = L"System";  // tab 0: server text and connection state
constexpr unsigned AUTO_CLEAR_LINES = 200;  // fragments per document before it is reset
constexpr unsigned RECENT_LINES = 10;       // fragments kept per tab and replayed after a reset
constexpr int STRIP_HEIGHT = 19;
constexpr int MAX_LABEL_WIDTH = 44;

struct ChatTab {
    std::wstring name;
    bool active = false;   // the selected tab
    bool unread = false;   // text arrived while not selected
    bool kicked = false;   // the user was kicked; closing sends no PART
    HWND view = nullptr;   // "DISPLAYCLASS" window, null when none
    HWND viewPane = nullptr;  // the view's inner window, which scrolls
    int labelWidth = 0;    // text width + 4, at most 44
    unsigned lineCount = 0;                 // fragments since the last reset
    std::deque<std::wstring> recentLines;  // last RECENT_LINES fragments, oldest first
};

// The strip's control, a "STATIC" whose procedure is replaced while it lives:
// it paints the tab set's labels.
class TabStripControl : public BaseWindow<TabStripControl> {
public:
    explicit TabStripControl(ChatTabs& tabs) : tabs_(tabs) {}

    static const Route MESSAGE_MAP[];

private:
    LRESULT OnPaint(WPARAM, LPARAM);
    LRESULT OnDestroy(WPARAM, LPARAM);

    ChatTabs& tabs_;
};

class ChatTabs {
public:
    explicit ChatTabs(TabHost& host) : owner(&host) {}
    ChatTabs(const ChatTabs&) = delete;
    ChatTabs& operator=(const ChatTabs&) = delete;

    // --- the set ---
    HWND CreateStrip(HWND parent, int controlId);
    bool AddTab(const std::wstring& name);          // false at MAX_TABS or when the name exists
    bool SelectTab(unsigned index);                 // false when index >= count
    bool ActivateTab(const std::wstring& name);     // no match: nothing stays selected
    void SelectPreviousTab();
    void SelectNextTab();
    void StripClick(int x);
    bool RemoveTab(const std::wstring& name);       // does not select another tab
    void DestroyViews();
    int FindTab(const std::wstring& name) const;    // -1 when there is none
    bool IsKicked(const std::wstring& name) const;
    void MarkKicked(const std::wstring& name, bool kicked);
    std::wstring ActiveTabName() const;             // empty when no tab is selected
    std::wstring TabName(unsigned index) const;     // empty when index >= count
    HWND CurrentView() const;
    HWND TabView(unsigned index) const;             // null when index >= count

    // --- the chat views ---
    void CreateView(ChatTab& tab, HWND parent, const RECT& area);
    void ResetDocument(ChatTab& tab);
    void AppendHtml(ChatTab& tab, const std::wstring& html);
    bool AppendLine(const std::wstring& name, const std::wstring& html);  // false: no such tab
    // Resets the selected tab's document and shows clearedLine in it.
    void ClearActiveTab(const std::wstring& clearedLine);

    // --- members, in the order of the design ---
    HWND strip = nullptr;
    TabStripControl stripControl{*this};  // binds the strip to this set
    unsigned current = 0;
    ChatTab entries[MAX_TABS];
    ScopedFont labelFont;
    TabHost* owner;
    unsigned count = 0;

private:
    friend class TabStripControl;

    // Start of each label on the strip, shifted left so that the selected one stays in view.
    int FirstLabelStart() const;
    void PaintStrip(HDC dc) const;
    void OnStripDestroyed();

    int MeasureLabel(const std::wstring& name) const;
    RECT ViewArea() const;
    void RedrawStrip() const;
    void ScrollToEnd(const ChatTab& tab) const;
    void FollowOnShow(const ChatTab& tab) const;  // before its view is shown
};
