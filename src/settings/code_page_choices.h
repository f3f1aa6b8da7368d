#pragma once
// The code pages the Preferences dialog offers, in the order it lists them.
#include <cstddef>
#include <cstdint>
#include <string>

struct CodePageChoice {
    uint32_t codePage;
    unsigned labelId;  // string-table entry of the row's label
};

class CodePageChoices {
public:
    static constexpr size_t COUNT = 15;

    static const CodePageChoice& row(size_t index);
    static std::wstring label(size_t index);
    // The first row holding codePage, or -1 when no row does.
    static int rowOf(uint32_t codePage);
};
