/*
 * Gives tests direct registry access under the current user's product key. CleanProductKey deletes
 * the key when a fixture case begins, so each case starts empty. The Store helpers create the key
 * as needed, while ReadStoredValue and StoredValueNames return empty results when the key is
 * missing.
 */
#pragma once
// Tests that use the registry start from an empty product key and look at
// the stored values directly, without the code under test.
#include <windows.h>

#include <set>
#include <string>
#include <vector>

struct StoredValue {
    bool present = false;
    DWORD type = REG_NONE;
    std::vector<BYTE> bytes;

    // Keeps any terminating NUL that the stored bytes include, since every whole wchar_t is
    // converted.
    std::wstring text() const {
        return std::wstring(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t));
    }
    // Only a four-byte value reads as a number; any other size, an absent value included, yields a
    // fixed sentinel.
    DWORD number() const { return bytes.size() == sizeof(DWORD) ? *reinterpret_cast<const DWORD*>(bytes.data()) : 0xDEADBEEF; }
};

inline void DeleteProductKey() {
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Zelto");
}

// Deletes the product key when the test case starts.
struct CleanProductKey {
    CleanProductKey() { DeleteProductKey(); }
};

inline StoredValue ReadStoredValue(const wchar_t* name) {
    StoredValue value;
    HKEY key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Zelto", 0, KEY_READ, &key) != ERROR_SUCCESS) return value;
    DWORD size = 0;
    // The first query learns only the size and the second fills the sized buffer; present stays
    // false if either query fails.
    if (RegQueryValueExW(key, name, nullptr, &value.type, nullptr, &size) == ERROR_SUCCESS) {
        value.bytes.resize(size);
        value.present =
            RegQueryValueExW(key, name, nullptr, &value.type, value.bytes.data(), &size) == ERROR_SUCCESS;
    }
    RegCloseKey(key);
    return value;
}

inline void StoreValue(const wchar_t* name, DWORD type, const void* data, size_t size) {
    HKEY key;
    RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Zelto", 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr);
    RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), static_cast<DWORD>(size));
    RegCloseKey(key);
}

inline void StoreText(const wchar_t* name, const std::wstring& text) {
    // The size counts the terminating NUL, which REG_SZ values carry.
    StoreValue(name, REG_SZ, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
}

inline void StoreNumber(const wchar_t* name, DWORD number) {
    StoreValue(name, REG_DWORD, &number, sizeof number);
}

inline std::set<std::wstring> StoredValueNames() {
    std::set<std::wstring> names;
    HKEY key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Zelto", 0, KEY_READ, &key) != ERROR_SUCCESS) return names;
    wchar_t name[256];
    for (DWORD i = 0;; ++i) {
        DWORD length = 256;
        if (RegEnumValueW(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        names.insert(name);
    }
    RegCloseKey(key);
    return names;
}
