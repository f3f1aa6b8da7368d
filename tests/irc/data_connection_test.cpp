/*
 * Checks that a data connection is brought up only once, that its handle stays the same while
 * held, and that release resets it to INVALID_HANDLE_VALUE.
 */
#include <doctest/doctest.h>

#include "irc/connection_control.h"
#include "irc/irc_connection.h"
#include "settings/settings.h"

TEST_CASE("data connection: brought up once, held, released once") {
    IrcConnection connection;
    Settings settings;
    ConnectionControl control(connection, settings);
    CHECK(control.BringUpDataConnection());
    HANDLE held = control.DataConnection();
    CHECK(held != INVALID_HANDLE_VALUE);
    CHECK_FALSE(control.BringUpDataConnection());
    CHECK(control.DataConnection() == held);
    control.ReleaseDataConnection();
    CHECK(control.DataConnection() == INVALID_HANDLE_VALUE);
    // A second release must be harmless, and the bring-up after it succeeds again.
    control.ReleaseDataConnection();
    CHECK(control.BringUpDataConnection());
    control.ReleaseDataConnection();
}
