/*
 * Find scans the vector from the front, so a command added twice resolves to its first entry.
 */
#include "irc/core/handler_table.h"

#include <cstring>

void HandlerTable::Add(const char* command, IrcHandler callback) {
    handlers.push_back({command, std::move(callback)});
}

const CommandHandler* HandlerTable::Find(const char* command) const {
    for (const CommandHandler& handler : handlers)
        if (handler.command == command) return &handler;
    return nullptr;
}
