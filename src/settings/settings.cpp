/*
 * Keeps the user's settings and moves them between memory and the registry key. The active server
 * fields mirror one of five presets. load reads each preset from indexed values such as "Server3",
 * then copies preset aserv into the active fields. save writes the active fields under unindexed
 * names, then every preset. Passwords go through ReadPassword and WritePassword, and every other
 * value goes through RegistryKey's typed calls. fieldLock guards the connection fields, which the
 * connection thread reads only through connectionFields.
 */
#include "settings/settings.h"

#include <cwchar>

#include "base/code_page.h"
#include "settings/certificate_pin.h"
#include "settings/protected_password.h"
#include "settings/registry_key.h"

namespace {

// The order of this list fixes the preset indices. Entry 0 also becomes the default active server
// in the constructor.
const wchar_t* const BUILT_IN_HOSTS[SERVER_PRESET_COUNT] = {
    L"irc.libera.chat", L"irc.oftc.net", L"irc.rizon.net", L"irc.quakenet.org", L"irc.undernet.org",
};

const wchar_t* const DEFAULT_SOUND_FILE = L"message.wav";

// "Server%i" and its kin, with the preset index in decimal.
struct IndexedName {
    // The buffer leaves room for the longest prefix used here (eight characters), the decimal
    // index and the terminator.
    wchar_t text[24];
    IndexedName(const wchar_t* format, size_t index) { swprintf(text, 24, format, static_cast<int>(index)); }
    operator const wchar_t*() const { return text; }
};

// Returns the stored code page the system does not support, 0 when there is none.
uint32_t LoadPreset(RegistryKey& key, size_t index, ServerPreset& preset) {
    // Each IndexedName is a temporary that lives until the end of the full call, so the pointer it
    // converts to stays valid while the registry is read. The built-in host is the default, so a
    // first run writes it under "Server%i".
    std::wstring host = key.readText(IndexedName(L"Server%i", index), preset.Server.c_str());
    // An empty host keeps the built-in preset and leaves its other values alone.
    if (host.empty()) return 0;
    preset.Server = host;
    preset.pwd = ReadPassword(key, IndexedName(L"pwd%i", index), preset.pwd);
    preset.Port = static_cast<uint16_t>(key.readNumber(IndexedName(L"Port%i", index), preset.Port));
    // Any non-zero stored value is folded to 1.
    preset.Tls = key.readNumber(IndexedName(L"Tls%i", index), preset.Tls) != 0 ? 1 : 0;
    // The text read from the registry passes through NormalizedPin before it is kept. The stored
    // value itself is not rewritten here.
    preset.TlsPin = NormalizedPin(key.readText(IndexedName(L"TlsPin%i", index), preset.TlsPin.c_str()));
    preset.SaslUser = key.readText(IndexedName(L"SaslUser%i", index), preset.SaslUser.c_str());
    preset.SaslPwd = ReadPassword(key, IndexedName(L"SaslPwd%i", index), preset.SaslPwd);
    // The code page is read last, so both returns below come after every other field has been
    // loaded.
    uint32_t codePage = key.readNumber(IndexedName(L"CodePage%i", index), preset.CodePage);
    // Text in a code page the system lacks could not be converted at all.
    if (IsSupportedCodePage(codePage)) {
        preset.CodePage = codePage;
        return 0;
    }
    // A page the system rejects leaves CP_UTF8 in memory. The rejected number is returned so load
    // can report it.
    preset.CodePage = CP_UTF8;
    return codePage;
}

// Writes every field under the same indexed names LoadPreset reads. The result of each write is
// ignored.
void SavePreset(RegistryKey& key, size_t index, const ServerPreset& preset) {
    key.writeText(IndexedName(L"Server%i", index), preset.Server);
    WritePassword(key, IndexedName(L"pwd%i", index), preset.pwd);
    key.writeNumber(IndexedName(L"Port%i", index), preset.Port);
    key.writeNumber(IndexedName(L"CodePage%i", index), preset.CodePage);
    key.writeNumber(IndexedName(L"Tls%i", index), preset.Tls);
    key.writeText(IndexedName(L"TlsPin%i", index), preset.TlsPin);
    key.writeText(IndexedName(L"SaslUser%i", index), preset.SaslUser);
    WritePassword(key, IndexedName(L"SaslPwd%i", index), preset.SaslPwd);
}

}  // namespace

Settings::Settings()
    : FullName(L"zelto_username"), Email(L"zelto@example.com"), Nick(L"zelto"), User(L"zelto_user") {
    // Each preset gets only its host. Its other fields keep ServerPreset's defaults, such as port
    // 6667 and no TLS.
    for (size_t i = 0; i < SERVER_PRESET_COUNT; ++i) presets[i].Server = BUILT_IN_HOSTS[i];
    Server = presets[0].Server;
}

void Settings::load() {
    // The lock is held for the whole load because load rewrites the fields the connection thread
    // copies.
    std::lock_guard<std::mutex> lock(fieldLock.mutex);
    RegistryKey key;
    FullName = key.readText(L"FullName", FullName.c_str());
    Email = key.readText(L"Email", Email.c_str());
    Nick = key.readText(L"Nick", Nick.c_str());
    User = key.readText(L"User", User.c_str());
    SndFile = key.readText(L"SndFile", SndFile.c_str());
    // The fallback name applies only in memory. The registry keeps the empty text until a save
    // from the Preferences dialog writes "SndFile".
    if (SndFile.empty()) SndFile = DEFAULT_SOUND_FILE;
    for (size_t i = 0; i < SERVER_PRESET_COUNT; ++i) {
        uint32_t unsupported = LoadPreset(key, i, presets[i]);
        // Only the first unsupported page, in preset order, is kept, and only when none is
        // pending. For example, bad pages in presets 1 and 3 leave preset 1's page.
        if (unsupported && !replacedCodePage) replacedCodePage = unsupported;
    }
    aserv = key.readNumber(L"aserv", aserv);
    // An out-of-range stored index falls back to 0 in memory.
    if (aserv >= SERVER_PRESET_COUNT) aserv = 0;
    // Called directly rather than through activatePreset because the lock is already held and
    // std::mutex is not recursive.
    copyPresetToActive(aserv);
    T9 = key.readNumber(L"T9", T9);
    NewMsgSound = key.readNumber(L"NewMsgSound", NewMsgSound);
}

// The active fields written here under unindexed names are not read back by load, which rebuilds
// them from preset aserv.
void Settings::save(bool fromPreferences) {
    RegistryKey key;
    key.writeText(L"FullName", FullName);
    key.writeText(L"Email", Email);
    key.writeText(L"Nick", Nick);
    key.writeText(L"User", User);
    key.writeText(L"Server", Server);
    WritePassword(key, L"pwd", pwd);
    key.writeNumber(L"Port", Port);
    key.writeNumber(L"CodePage", CodePage);
    key.writeNumber(L"Tls", Tls);
    key.writeText(L"TlsPin", TlsPin);
    key.writeText(L"SaslUser", SaslUser);
    WritePassword(key, L"SaslPwd", SaslPwd);
    key.writeNumber(L"T9", T9);
    key.writeNumber(L"NewMsgSound", NewMsgSound);
    for (size_t i = 0; i < SERVER_PRESET_COUNT; ++i) SavePreset(key, i, presets[i]);
    if (fromPreferences) {
        key.writeText(L"SndFile", SndFile);
        key.writeNumber(L"aserv", aserv);
    }
    key.flush();
}

ConnectionFields Settings::connectionFields() const {
    std::lock_guard<std::mutex> lock(fieldLock.mutex);
    // The whole copy is made under the lock, so the reader never gets fields from two different
    // presets.
    return ConnectionFields{Server, pwd, Nick, User, FullName, Port, CodePage, Tls, TlsPin, SaslUser, SaslPwd};
}

std::unique_lock<std::mutex> Settings::lockConnectionFields() const {
    // Returned by value, so the caller's lock is released when its unique_lock goes out of scope.
    return std::unique_lock<std::mutex>(fieldLock.mutex);
}

void Settings::activatePreset(size_t index) {
    std::lock_guard<std::mutex> lock(fieldLock.mutex);
    copyPresetToActive(index);
}

void Settings::copyPresetToActive(size_t index) {
    // An out-of-range index copies preset 0 instead.
    const ServerPreset& preset = presets[index < SERVER_PRESET_COUNT ? index : 0];
    Server = preset.Server;
    pwd = preset.pwd;
    Port = preset.Port;
    CodePage = preset.CodePage;
    Tls = preset.Tls;
    TlsPin = preset.TlsPin;
    SaslUser = preset.SaslUser;
    SaslPwd = preset.SaslPwd;
}

void Settings::storeActiveIntoPreset(size_t index) {
    // An out-of-range index changes nothing.
    if (index >= SERVER_PRESET_COUNT) return;
    ServerPreset& preset = presets[index];
    preset.Server = Server;
    preset.pwd = pwd;
    // The port is narrowed to 16 bits, so 70000 would become 4464.
    preset.Port = static_cast<uint16_t>(Port);
    preset.CodePage = CodePage;
    preset.Tls = Tls;
    preset.TlsPin = TlsPin;
    preset.SaslUser = SaslUser;
    preset.SaslPwd = SaslPwd;
}
