#pragma once
// 8-bit text in a code page to UTF-16; empty when the conversion fails.
#include <string>

std::wstring WidenText(const char* text, unsigned codePage);
