/*
 * Wraps one HKEY in ScopedKey and builds typed reads and writes on top of readRaw and the private
 * write. A typed read that finds a missing or unsuitable value writes the caller's default back.
 * As a result, loading the settings also fills the key with every value that was asked for. If the
 * constructor could not open the key, each call sees the empty handle and either fails or falls
 * back to its default.
 */
#include "settings/registry_key.h"

#include <algorithm>

// Divides the byte count by sizeof(wchar_t), so an odd last byte is dropped. For example, the 6
// bytes of L"ab" plus its terminator give 3 characters, which are then cut to "ab".
std::wstring RegistryKey::RawValue::text() const {
    std::wstring text(bytes.size() / sizeof(wchar_t), L'\0');
    if (!text.empty()) memcpy(&text[0], bytes.data(), text.size() * sizeof(wchar_t));
    // A stored terminator (or anything after an inner zero) is not part of the text.
    size_t end = text.find(L'\0');
    if (end != std::wstring::npos) text.resize(end);
    return text;
}

RegistryKey::RegistryKey(HKEY root, const wchar_t* path) {
    HKEY opened = nullptr;
    // The key is opened with KEY_READ | KEY_WRITE so one handle serves both load and save. If the
    // create fails, key stays empty.
    if (RegCreateKeyExW(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE, nullptr,
                        &opened, nullptr) == ERROR_SUCCESS)
        key.reset(opened);
}

bool RegistryKey::readRaw(const wchar_t* name, RawValue& value) const {
    if (!key) return false;
    // The loop asks for the size again whenever the second query reports ERROR_MORE_DATA. This way
    // a value rewritten between the two calls is still read whole.
    for (;;) {
        DWORD type = REG_NONE;
        DWORD size = 0;
        // The first call passes no buffer and only learns the type and the byte count.
        if (RegQueryValueExW(key.get(), name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return false;
        value.bytes.resize(size);
        // A zero-length value gets a null data pointer, because data() of an empty vector need not
        // point at usable storage.
        BYTE* data = value.bytes.empty() ? nullptr : value.bytes.data();
        LONG result = RegQueryValueExW(key.get(), name, nullptr, &type, data, &size);
        if (result == ERROR_MORE_DATA) continue;  // the value grew in between
        if (result != ERROR_SUCCESS) return false;
        // The second query can return fewer bytes than the first reported, so the vector is cut to
        // the count actually returned.
        value.bytes.resize(size);
        value.type = type;
        return true;
    }
}

std::wstring RegistryKey::readText(const wchar_t* name, const wchar_t* defaultText) {
    RawValue value;
    if (readRaw(name, value)) return value.text();
    // With a null default nothing is written, so a missing value stays missing.
    if (!defaultText) return std::wstring();
    writeText(name, defaultText);
    return defaultText;
}

uint32_t RegistryKey::readNumber(const wchar_t* name, uint32_t defaultNumber) {
    RawValue value;
    // A value of the wrong type or size counts as missing and is overwritten with the default. For
    // example, a REG_SZ "5" is replaced.
    if (readRaw(name, value) && value.type == REG_DWORD && value.bytes.size() == sizeof(uint32_t)) {
        uint32_t number;
        memcpy(&number, value.bytes.data(), sizeof number);
        return number;
    }
    writeNumber(name, defaultNumber);
    return defaultNumber;
}

size_t RegistryKey::readMultiText(const wchar_t* name, wchar_t* buffer, size_t capacity) {
    RawValue value;
    if (!readRaw(name, value)) return 0;
    // Length is counted in wchar_t units. A 20-byte value with capacity 8 copies 8 characters,
    // which can cut off the trailing terminators.
    size_t length = std::min(value.bytes.size() / sizeof(wchar_t), capacity);
    if (length) memcpy(buffer, value.bytes.data(), length * sizeof(wchar_t));
    return length;
}

bool RegistryKey::write(const wchar_t* name, DWORD type, const void* data, size_t size) {
    // When the key is empty, the short-circuit skips the API call and returns false.
    return key && RegSetValueExW(key.get(), name, 0, type, static_cast<const BYTE*>(data), static_cast<DWORD>(size)) ==
                      ERROR_SUCCESS;
}

bool RegistryKey::writeText(const wchar_t* name, const std::wstring& text) {
    // The size includes the terminator, so "ab" is written as 6 bytes.
    return write(name, REG_SZ, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
}

bool RegistryKey::writeNumber(const wchar_t* name, uint32_t number) {
    DWORD value = number;
    return write(name, REG_DWORD, &value, sizeof value);
}

bool RegistryKey::writeMultiText(const wchar_t* name, const wchar_t* characters, size_t length) {
    // length is in characters and must already include the terminators REG_MULTI_SZ needs; none
    // are added here.
    return write(name, REG_MULTI_SZ, characters, length * sizeof(wchar_t));
}

bool RegistryKey::writeBinary(const wchar_t* name, const BYTE* bytes, size_t size) {
    return write(name, REG_BINARY, bytes, size);
}

bool RegistryKey::flush() {
    return key && RegFlushKey(key.get()) == ERROR_SUCCESS;
}
