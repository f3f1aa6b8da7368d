#include "settings/code_page_choices.h"

#include <windows.h>

namespace {

const CodePageChoice ROWS[CodePageChoices::COUNT] = {
    {0, 40024},     {866, 40028},   {1251, 40026},  {1252, 40032},  {1253, 40033},
    {1254, 40034},  {1257, 40035},  {20866, 40036}, {21866, 40038}, {28592, 40040},
    {28593, 40042}, {28594, 40043}, {28595, 40044}, {28597, 40045}, {65001, 40030},
};

}  // namespace

const CodePageChoice& CodePageChoices::row(size_t index) {
    return ROWS[index < COUNT ? index : 0];
}

std::wstring CodePageChoices::label(size_t index) {
    const wchar_t* text = nullptr;
    int length = LoadStringW(GetModuleHandleW(nullptr), row(index).labelId, reinterpret_cast<wchar_t*>(&text), 0);
    return length > 0 ? std::wstring(text, length) : std::wstring();
}

int CodePageChoices::rowOf(uint32_t codePage) {
    for (size_t i = 0; i < COUNT; ++i)
        if (ROWS[i].codePage == codePage) return static_cast<int>(i);
    return -1;
}
