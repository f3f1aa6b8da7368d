#pragma once
// Command words ("PRIVMSG", "376", ...) and the callbacks that take them, in the
// order they were added. Filled before reading starts; read by one thread only.
#include <functional>
#include <string>
#include <vector>

#include "irc/core/irc_event.h"

class IrcSession;
using IrcHandler = std::function<int(const char* text, const IrcHeader* header, IrcSession& session)>;

struct CommandHandler {
    std::string command;
    IrcHandler callback;
};

class HandlerTable {
public:
    void Add(const char* command, IrcHandler callback);
    // The first entry for `command`, or null.
    const CommandHandler* Find(const char* command) const;

private:
    std::vector<CommandHandler> handlers;
};
