#pragma once
// One open registry key, held for the duration of one load or save.
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/scoped_handles.h"

// Every setting, the macros and the byte totals live under this key of
// HKEY_CURRENT_USER.
inline constexpr const wchar_t* PRODUCT_KEY = L"Software\\Zelto";

class RegistryKey {
public:
    // Opens the key, creating it when missing. On failure the key stays
    // invalid and every later read returns its default, every write fails.
    explicit RegistryKey(HKEY root = HKEY_CURRENT_USER, const wchar_t* path = PRODUCT_KEY);
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;

    bool isOpen() const { return static_cast<bool>(key); }

    // The stored value as text, whatever its type. A missing or unreadable
    // value is created with the default (REG_SZ), which is returned; a null
    // default writes nothing and returns an empty text.
    std::wstring readText(const wchar_t* name, const wchar_t* defaultText);
    // A four-byte REG_DWORD value; anything else is replaced by the default.
    uint32_t readNumber(const wchar_t* name, uint32_t defaultNumber);
    // Copies a multi-text value into buffer, at most capacity characters (the
    // start of a longer value), and returns the characters copied, terminators
    // included; 0 when missing or unreadable.
    size_t readMultiText(const wchar_t* name, wchar_t* buffer, size_t capacity);

    struct RawValue {
        DWORD type = REG_NONE;
        std::vector<BYTE> bytes;
        // The bytes as text, up to the first zero, whatever the type.
        std::wstring text() const;
    };
    // The value's type and bytes as stored; false when missing or unreadable.
    bool readRaw(const wchar_t* name, RawValue& value) const;

    bool writeText(const wchar_t* name, const std::wstring& text);
    bool writeNumber(const wchar_t* name, uint32_t number);
    bool writeMultiText(const wchar_t* name, const wchar_t* characters, size_t length);
    bool writeBinary(const wchar_t* name, const BYTE* bytes, size_t size);
    // Asks the registry to put the key on disk now rather than at its next
    // periodic write, so a crash right after a save loses nothing.
    bool flush();

private:
    bool write(const wchar_t* name, DWORD type, const void* data, size_t size);

    ScopedKey key;
};
