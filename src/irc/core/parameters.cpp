/*
 * Splits the parameter text of a received line into the middle parameters and the trailing one,
 * using the first " :".
 */
#include "irc/core/parameters.h"

#include <cstring>

const char* TrailingParameter(const char* parameters) {
    // The parameters pointer must not be null. A leading ":" makes the whole text trailing.
    if (parameters[0] == ':') return parameters + 1;
    const char* trailing = std::strstr(parameters, " :");
    return trailing ? trailing + 2 : nullptr;
}

std::string_view MiddleParameters(std::string_view parameters) {
    if (!parameters.empty() && parameters.front() == ':') return {};
    // In "me #chan :hi", this gives "me #chan".
    return parameters.substr(0, parameters.find(" :"));
}
