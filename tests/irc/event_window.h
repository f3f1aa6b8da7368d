#pragma once
// A window that takes delivered IRC events and writes each one down as text
// ("Kind text"), completed the way the main window completes them.
#include <windows.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "irc/core/irc_event.h"
#include "irc/event_delivery.h"
#include "irc/recording_session.h"
#include "support/message_window.h"

class EventWindow {
public:
    EventWindow() {
        window = CreateMessageWindow(L"ZeltoTestEventWindow", Procedure);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~EventWindow() { DestroyWindow(window); }

    // Handles messages until `done` holds or the time runs out.
    bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 20000) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
        }
        return true;
    }

    bool Has(const std::string& event) const {
        for (const std::string& seen : events)
            if (seen == event) return true;
        return false;
    }

    // An event with its origin, for checks that need more than kind and text.
    struct Seen {
        std::string kind, nick, target, text;
    };
    bool Saw(const std::string& kind, const std::string& nick, const std::string& target,
             const std::string& textPart) const {
        for (const Seen& event : seen)
            if (event.kind == kind && event.nick == nick && event.target == target &&
                event.text.find(textPart) != std::string::npos)
                return true;
        return false;
    }

    HWND window = nullptr;
    std::vector<std::string> events;
    std::vector<Seen> seen;
    std::function<void(const IrcEvent&)> onEvent;

private:
    static std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<EventWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (message != WM_IRC_EVENT || !self) return DefWindowProcW(window, message, wParam, lParam);
        IrcEvent& event = *reinterpret_cast<IrcEvent*>(lParam);
        CompleteEvent(event, CP_UTF8);
        std::string text = KindName(event.kind);
        if (!event.text.empty()) text += " " + Narrow(event.text);
        // Server text arrives 8-bit without a header; its presenter converts it.
        if (!event.header && event.rawText) text += std::string(" ") + event.rawText;
        self->events.push_back(text);
        std::string fullText = Narrow(event.text);
        if (!event.header && event.rawText) fullText += event.rawText;
        self->seen.push_back({KindName(event.kind), Narrow(event.nick), Narrow(event.target), fullText});
        if (self->onEvent) self->onEvent(event);
        return 0;
    }
};
