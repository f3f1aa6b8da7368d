#pragma once
// The saved texts the user pastes into the input line, kept for the whole run
// and stored under "macros".
#include <cstddef>
#include <string>
#include <vector>

inline constexpr size_t MACRO_STORE_CHARACTERS = 4096;  // stored value, zeros included
inline constexpr size_t MACRO_STORE_ITEMS = 20;

// Whatever holds the items to store, in order (the Macros List dialog's list).
class MacroItemSource {
public:
    virtual ~MacroItemSource() = default;
    virtual size_t itemCount() const = 0;
    // Copies item index's text into buffer, cut to capacity - 1 characters
    // and zero-terminated; returns its length, or -1 when the item gives none.
    virtual int itemText(size_t index, wchar_t* buffer, size_t capacity) const = 0;
};

class MacroStore {
public:
    void load();
    void add(const std::wstring& text);
    // Replaces the list by the source's items (at most 20, cut to fit the
    // stored value) and writes "macros".
    void store(const MacroItemSource& items);
    void store(const std::vector<std::wstring>& items);

    const std::vector<std::wstring>& macros() const { return list; }

private:
    std::vector<std::wstring> list;
};
