/*
 * Checks only that the test build compiles and runs a trivial case.
 */
#include <doctest/doctest.h>
TEST_CASE("skeleton builds") { CHECK(1 + 1 == 2); }
