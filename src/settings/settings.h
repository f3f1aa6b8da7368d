#pragma once
// The user's choices: identity, five server presets of which one is active,
// and the options. Fields carry the names of the registry values that hold
// them.
#include <array>
#include <cstdint>
#include <mutex>
#include <string>

#include "settings/code_page_choices.h"
#include "settings/server_preset.h"

inline constexpr size_t SERVER_PRESET_COUNT = 5;

// What one connection attempt reads, copied as a whole.
struct ConnectionFields {
    std::wstring Server;
    std::wstring pwd;
    std::wstring Nick;
    std::wstring User;
    std::wstring FullName;
    uint32_t Port = 0;
    uint32_t CodePage = 0;
    uint32_t Tls = 0;
    std::wstring TlsPin;
    std::wstring SaslUser;
    std::wstring SaslPwd;
};

class Settings {
public:
    Settings();

    // Fills the record from the registry; a missing value is created with
    // the field's current value. Afterwards the active fields equal preset
    // aserv.
    void load();
    // fromPreferences adds "SndFile" and "aserv" (the Preferences dialog's OK).
    // The key is put on disk before it returns.
    void save(bool fromPreferences);

    // The connection thread reads the fields it needs only through this copy;
    // the window thread holds lockConnectionFields() while it changes any of
    // Server, pwd, Port, CodePage, Tls, TlsPin, SaslUser, SaslPwd, Nick, User
    // or FullName.
    ConnectionFields connectionFields() const;
    std::unique_lock<std::mutex> lockConnectionFields() const;

    // Window thread. The active server's fields take the values of preset
    // `index`, under the lock; and the other way round.
    void activatePreset(size_t index);
    void storeActiveIntoPreset(size_t index);

    std::wstring FullName;
    std::wstring Email;
    std::wstring Nick;
    std::wstring User;
    std::wstring Server;
    std::wstring pwd;
    uint32_t Port = 6667;
    uint32_t CodePage = 0;
    uint32_t Tls = 0;
    std::wstring TlsPin;  // as NormalizedPin gives it
    std::wstring SaslUser;
    std::wstring SaslPwd;
    uint32_t T9 = 0;
    uint32_t NewMsgSound = 0;
    std::wstring SndFile;
    std::array<ServerPreset, SERVER_PRESET_COUNT> presets;
    uint32_t aserv = 0;

    // Not stored: a "CodePage%i" value the system does not support, as load
    // found it before putting UTF-8 in its place (in memory; the registry
    // keeps it until the next save); 0 when every one was usable. The System
    // tab tells the user once, at the next connect, and clears it.
    uint32_t replacedCodePage = 0;

private:
    void copyPresetToActive(size_t index);

    // A copy of the record gets a lock of its own.
    struct FieldLock {
        FieldLock() = default;
        FieldLock(const FieldLock&) {}
        FieldLock& operator=(const FieldLock&) { return *this; }
        std::mutex mutex;
    };
    mutable FieldLock fieldLock;
};
