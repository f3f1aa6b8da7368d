#pragma once
// Base64 of RFC 4648 (with "=" padding), as SASL sends credentials.
#include <string>
#include <string_view>

std::string Base64(std::string_view bytes);
