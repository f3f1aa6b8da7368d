#pragma once
// The parts of a received line's parameters ("me #chan 12 :Chat about things").
#include <string_view>

// After the first " :" that starts a parameter (or the ":" that starts the
// parameters); a ":" inside a token ("CHANLIMIT=#:50") starts none. Null when
// there is no trailing parameter.
const char* TrailingParameter(const char* parameters);

// The parameters before the trailing one.
std::string_view MiddleParameters(std::string_view parameters);
