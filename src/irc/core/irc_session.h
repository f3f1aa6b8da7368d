#pragma once
// The protocol side of one server connection, free of windows.h: received lines
// are split and parsed here, the own nick and the member list are kept here, and
// every outgoing command is formatted here and handed on whole, every line of
// it or none. What needs the platform (queueing and writing the lines,
// delivering an event to the window, converting 8-bit text) is supplied by the
// derived class.
#include <atomic>
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

#include "irc/core/character_boundary.h"
#include "irc/core/handler_table.h"
#include "irc/core/irc_event.h"
#include "irc/core/line_splitter.h"
#include "irc/core/member_list.h"
#include "irc/core/outgoing_line.h"
#include "irc/core/own_prefix.h"
#include "irc/core/outgoing_queue.h"

class IrcSession {
public:
    virtual ~IrcSession() = default;

    // Handler table.
    void AddHandler(const char* command, IrcHandler callback);
    bool Dispatch(const char* command, const char* text, const IrcHeader* header);

    // Receiving: `SplitLines` keeps the unterminated tail for the next call
    // and hands every complete line to TakeLine.
    void SplitLines(const char* data, std::size_t length);
    void ParseLine(char* line);

    // Member list.
    void ClearMembers();
    std::vector<std::string> NicksOnChannel(const char* channel) const;
    std::vector<std::string> ChannelsWithNick(const char* nick) const;
    const MemberList& Members() const { return members; }

    std::string Nick() const { return own.Nick(); }
    // Bytes the server puts in front of a line it relays from us.
    std::size_t RelayPrefixLength() const { return own.RelayLength(); }
    bool IsConnected() const { return connected.load(); }
    void SetCodePageShape(const CodePageShape& shape);

    // Outgoing commands; 8-bit arguments in the server's code page. Each returns
    // 1 when not connected (nothing sent), -1 when the line cannot be sent (too
    // long, or no room to queue it), else the number of bytes queued. SendPrivmsg
    // and SendNotice send a long text as several lines (message_pieces.h); the
    // Quit command's QUIT goes ahead of waiting lines.
    int SendPrivmsg(const char* target, const char* text);
    int SendNotice(const char* target, const char* text);
    int SendJoin(const char* channel);
    int SendPart(const char* channel);
    int SendNick(const char* nick);
    int SendWhois(const char* nick);
    int SendTopic(const char* channel, const char* text);
    int QueryTopic(const char* channel);
    int SendMode(const char* target, const char* modes);
    int SendUserMode(const char* modes);
    int SendRaw(const char* line);
    int SendQuit(const char* message);

    // Takes every line (each with its CR LF) to be written in order, or none:
    // the number of bytes taken, or -1.
    virtual int SendLines(const std::vector<std::string>& lines, LineUrgency urgency) = 0;
    // Hands one event to the window and returns once it has been handled.
    virtual void Deliver(IrcEvent& event) = 0;
    // Delivers the human part of a line's parameters, its trailing parameter,
    // as a Status event, as a line no handler takes is shown.
    void DeliverServerText(const char* text);

protected:
    // Converts 8-bit text in the server's code page to UTF-16.
    virtual std::wstring Widen(const char* text) = 0;
    // One complete received line; a derived class may look at it before the
    // parser, or keep it from the parser.
    virtual void TakeLine(char* line) { ParseLine(line); }

    // Formats one line and hands it on. 1 when not connected.
    int SendLine(std::initializer_list<LinePart> parts, LineUrgency urgency = LineUrgency::Paced);
    // Same without looking at `connected` (sign-on runs before it is public).
    int SendLineUnchecked(std::initializer_list<LinePart> parts, LineUrgency urgency);
    void SetNick(const char* nick) { own.SetNick(nick); }
    // A new connection: forgets the unterminated tail of the last one and what
    // its server told us about our prefix.
    void ResetReceiving() {
        splitter.Reset();
        own.Forget();
    }

    std::atomic<bool> connected{false};

private:
    int SendMessageText(const char* command, const char* target, const char* text);
    int SendFormatted(std::initializer_list<LinePart> parts, LineUrgency urgency);
    void AnswerPing(const char* parameters);
    bool ProcessBuiltIn(const char* command, char*& text, IrcHeader& header);
    void ProcessQuit(const char* nick, const char* parameters);
    bool ProcessMode(char*& text);
    void ProcessNames(char* parameters);
    void ProcessNick(const char* oldNick, const char* parameters);
    void LearnOwnPrefix(const char* command, const char* text, const IrcHeader& header);
    void ProcessWelcome(const char* parameters);

    HandlerTable handlers;
    MemberList members;
    LineSplitter splitter;

    OwnPrefix own;

    std::mutex shapeLock;
    CodePageShape shape;
};
