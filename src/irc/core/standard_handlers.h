#pragma once
// The handler table the connection thread installs: each command that the
// window presents becomes an event of its kind; QUIT, 394 and 366 are taken
// silently so they never show as server text.
class IrcSession;

void InstallStandardHandlers(IrcSession& session);
