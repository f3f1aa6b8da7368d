/*
 * Decodes a bar resource of 16-bit words into a menu id and keys, rejecting any image whose size
 * is not exactly the header plus three words per key.
 */
#include "mobile/soft_key_layout.h"

#include "mobile/soft_key_bar_resource.h"

namespace {

constexpr size_t HEADER_WORDS = 2;
constexpr size_t WORDS_PER_KEY = 3;
constexpr size_t MAX_KEYS = 2;

}  // namespace

bool ParseSoftKeyLayout(const void* data, size_t bytes, SoftKeyLayout& layout) {
    if (!data || bytes % sizeof(WORD) != 0 || bytes < HEADER_WORDS * sizeof(WORD)) return false;
    const WORD* words = static_cast<const WORD*>(data);
    size_t count = words[1];
    // Two keys need (2 + 2 * 3) * 2 = 16 bytes; an image of 14 or 18 bytes fails.
    if (count > MAX_KEYS || bytes != (HEADER_WORDS + count * WORDS_PER_KEY) * sizeof(WORD)) return false;

    layout.menuId = words[0];
    layout.keys.clear();
    for (size_t i = 0; i < count; ++i) {
        const WORD* entry = words + HEADER_WORDS + i * WORDS_PER_KEY;
        SoftKey key;
        key.labelId = entry[0];
        key.command = entry[1];
        key.popup = entry[2] == SOFTKEY_NO_POPUP ? -1 : entry[2];
        key.hidden = key.labelId == 0;
        layout.keys.push_back(key);
    }
    return true;
}
