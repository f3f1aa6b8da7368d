#include <doctest/doctest.h>

#include "app/main_frame.h"

TEST_CASE("data connection: brought up once, held, released once") {
    MainFrame frame;
    CHECK(frame.BringUpDataConnection());
    HANDLE held = frame.dataConnection;
    CHECK(held != INVALID_HANDLE_VALUE);
    CHECK_FALSE(frame.BringUpDataConnection());
    CHECK(frame.dataConnection == held);
    frame.ReleaseDataConnection();
    CHECK(frame.dataConnection == INVALID_HANDLE_VALUE);
    frame.ReleaseDataConnection();
    CHECK(frame.BringUpDataConnection());
    frame.ReleaseDataConnection();
}
