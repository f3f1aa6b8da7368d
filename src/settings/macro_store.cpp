#include "settings/macro_store.h"

#include <algorithm>
#include <cwchar>

#include "settings/registry_key.h"

namespace {

// Each text is followed by its zero, and the whole by two more zeros.
constexpr size_t FINAL_ZEROS = 2;

class VectorItems : public MacroItemSource {
public:
    explicit VectorItems(const std::vector<std::wstring>& texts) : texts(texts) {}
    size_t itemCount() const override { return texts.size(); }
    int itemText(size_t index, wchar_t* buffer, size_t capacity) const override {
        if (index >= texts.size() || capacity == 0) return -1;
        size_t length = std::min(texts[index].size(), capacity - 1);
        wmemcpy(buffer, texts[index].data(), length);
        buffer[length] = L'\0';
        return static_cast<int>(length);
    }

private:
    const std::vector<std::wstring>& texts;
};

}  // namespace

// A value longer than the stored limit gives the texts that end within it;
// characters after the last zero (a cut text, or a value without its final
// zeros) are no macro.
void MacroStore::load() {
    list.clear();
    std::vector<wchar_t> buffer(MACRO_STORE_CHARACTERS);
    size_t length = RegistryKey().readMultiText(L"macros", buffer.data(), buffer.size());
    size_t start = 0;
    for (size_t i = 0; i < length; ++i) {
        if (buffer[i] != L'\0') continue;
        if (i > start) list.emplace_back(&buffer[start], i - start);
        start = i + 1;
    }
}

void MacroStore::add(const std::wstring& text) {
    list.push_back(text);
}

void MacroStore::store(const MacroItemSource& items) {
    list.clear();
    std::vector<wchar_t> buffer(MACRO_STORE_CHARACTERS, L'\0');
    size_t count = std::min(items.itemCount(), MACRO_STORE_ITEMS);
    size_t position = 0;
    for (size_t i = 0; i < count; ++i) {
        // Room for at least one character, its zero and the final zeros.
        if (position + 1 + 1 + FINAL_ZEROS > buffer.size()) break;
        size_t capacity = buffer.size() - position - FINAL_ZEROS;
        int length = items.itemText(i, &buffer[position], capacity);
        if (length <= 0) continue;
        size_t kept = std::min(static_cast<size_t>(length), capacity - 1);
        std::fill(buffer.begin() + position + kept, buffer.begin() + position + capacity, L'\0');
        list.emplace_back(&buffer[position], kept);
        position += kept + 1;
    }
    RegistryKey().writeMultiText(L"macros", buffer.data(), position + FINAL_ZEROS);
}

void MacroStore::store(const std::vector<std::wstring>& items) {
    store(VectorItems(items));
}
