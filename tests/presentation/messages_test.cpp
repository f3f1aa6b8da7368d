/*
 * Tests how PrivMsg and Notice events are shown through the MainWindow fixture: which tab each
 * goes to, that tab's last lines, and how many new-message sounds played. Playback is replaced by
 * RecordSound through SetSoundPlayerForTesting, which appends each call to the global `played`
 * list instead of playing it. The version-request test connects to a scripted server with
 * ConnectDirectly and waits for the NOTICE reply on the wire. The last two tests call
 * PlayNewMessageSound directly and read the header of the built-in WAVE resource.
 */
#include <doctest/doctest.h>

#include <windows.h>
#include <mmsystem.h>

#include "main_window_fixture.h"
#include "mobile/device_identity.h"
#include "presentation/new_message_sound.h"
#include "scripted_server.h"

using K = IrcEventKind;
using Lines = std::vector<std::wstring>;

namespace {

// One recorded playback call. With SND_RESOURCE the sound argument names a resource rather than a
// file, so it is not read as a string.
struct PlayedSound {
    std::wstring file;  // empty: a resource
    DWORD flags;
};
// Shared by every test; each SoundRecorder clears it first.
std::vector<PlayedSound> played;

// Has the shape of PlaySoundW and reports success without playing.
BOOL RecordSound(LPCWSTR sound, HMODULE, DWORD flags) {
    played.push_back({(flags & SND_RESOURCE) ? L"" : sound, flags});
    return TRUE;
}

// Declared before MainWindow in the tests, so it is destroyed after the window and still records
// anything played while the window is torn down.
struct SoundRecorder {
    SoundRecorder() {
        played.clear();
        SetSoundPlayerForTesting(&RecordSound);
    }
    ~SoundRecorder() { SetSoundPlayerForTesting(nullptr); }
};

struct MessageCase {
    const char* name;
    WireEvent event;
    const wchar_t* tab;    // where the lines go
    // Compared with the tail of the tab's lines, so earlier lines such as the welcome or the join
    // notice do not matter.
    Lines lastLines;       // that tab's last lines afterwards
    size_t sounds;
};

}  // namespace

// Each case builds a fresh window with sound enabled and #chan joined. Messages to a target that
// is not exactly our nick (an old nick, or another case) land in System as "nick:text". A version
// answer shows as "* nick is using:", an empty answer shows nothing, and notices never play a
// sound.
TEST_CASE("messages and notices go to their tabs, messages with a sound") {
    const MessageCase cases[] = {
        {"a channel message", {K::PrivMsg, "bob!b@host", ":hi", "#chan"}, L"#chan", {L"bob (t):", L"hi"}, 1},
        {"an action", {K::PrivMsg, "bob!b@host", ":\x01" "ACTION waves\x01", "#chan"}, L"#chan",
         {L"bob (t):", L"* waves"}, 1},
        {"an action without closing delimiter", {K::PrivMsg, "bob!b@host", ":\x01" "ACTION waves", "#chan"}, L"#chan",
         {L"bob (t):", L"* waves"}, 1},
        {"a version request in a channel is only shown", {K::PrivMsg, "bob!b@host", ":\x01VERSION\x01", "#chan"},
         L"#chan", {L"bob (t):", L"\x01VERSION\x01"}, 1},
        {"html in a message is text", {K::PrivMsg, "bob!b@host", ":<b>1 & 2</b>", "#chan"}, L"#chan",
         {L"bob (t):", L"<b>1 & 2</b>"}, 1},
        {"a private message opens a query", {K::PrivMsg, "bob!b@host", ":hi", "me"}, L"bob",
         {L"* Now talking with bob", L"bob (t):", L"hi"}, 1},
        {"a private ping is shown, not answered", {K::PrivMsg, "bob!b@host", ":\x01PING 123\x01", "me"}, L"bob",
         {L"* Now talking with bob", L"bob (t):", L"\x01PING 123\x01"}, 1},
        {"a private message without sender's name", {K::PrivMsg, "!u@host", ":hi", "me"}, L"System", {L"hi"}, 1},
        {"a message to an old nick", {K::PrivMsg, "bob!b@host", ":hi", "oldme"}, L"System",
         {L"Welcome to Zelto!", L"bob:hi"}, 1},
        {"a target in other case is not ours", {K::PrivMsg, "bob!b@host", ":hi", "ME"}, L"System", {L"bob:hi"}, 1},
        {"a message without target", {K::PrivMsg, "bob!b@host", ":hi", ""}, L"System", {L"Welcome to Zelto!"}, 0},
        {"a notice", {K::Notice, "bob!b@host", ":hello", "me"}, L"System", {L"<-- bob (t):", L"hello"}, 0},
        {"a notice to a channel", {K::Notice, "bob!b@host", ":hello", "#chan"}, L"System",
         {L"<-- bob (t):", L"hello"}, 0},
        {"a notice without prefix", {K::Notice, nullptr, "AUTH :*** Looking up your hostname"}, L"System",
         {L"<--  (t):", L"UTH :*** Looking up your hostname"}, 0},
        {"a version answer", {K::Notice, "bob!b@host", ":\x01VERSION SomeClient 1.0\x01", "me"}, L"System",
         {L"Welcome to Zelto!", L"* bob is using: SomeClient 1.0"}, 0},
        {"an empty version answer", {K::Notice, "bob!b@host", ":\x01VERSION \x01", "me"}, L"System",
         {L"Welcome to Zelto!"}, 0},
        {"a bare version marker is a notice", {K::Notice, "bob!b@host", ":\x01VERSION", "me"}, L"System",
         {L"<-- bob (t):", L"\x01VERSION"}, 0},
    };
    for (const MessageCase& c : cases) {
        CAPTURE(std::string(c.name));
        SoundRecorder sounds;
        MainWindow main;
        main.settings.NewMsgSound = 1;
        main.Join("#chan");
        main.Deliver(c.event);
        Lines lines = main.Lines(c.tab);
        // REQUIRE keeps the iterator arithmetic on the next line inside the vector.
        REQUIRE(lines.size() >= c.lastLines.size());
        CHECK(Lines(lines.end() - c.lastLines.size(), lines.end()) == c.lastLines);
        CHECK(played.size() == c.sounds);
        // No event may create a tab with an empty name.
        CHECK(main.tabs.FindTab(L"") < 0);
    }
}

// "Bob" finds the existing "bob" tab, so the lookup ignores case while the line shows the sender
// as written. With #chan (index 1) selected, the new message does not switch tabs; it marks the
// query tab at index 2 unread.
TEST_CASE("a query tab is opened once and later messages only mark it unread") {
    MainWindow main;
    main.Join("#chan");
    main.Deliver({K::PrivMsg, "bob!b@host", ":one", "me"});
    CHECK(main.tabs.ActiveTabName() == L"bob");
    main.tabs.SelectTab(1);
    main.Deliver({K::PrivMsg, "Bob!b@host", ":two", "me"});
    CHECK(main.tabs.count == 3);
    CHECK(main.tabs.ActiveTabName() == L"#chan");
    CHECK(main.tabs.entries[2].unread);
    CHECK(main.Lines(L"bob") == Lines{L"* Now talking with bob", L"bob (t):", L"one", L"Bob (t):", L"two"});
}

// The System tab plus nine channels makes ten tabs, and at that count no query tab is opened.
TEST_CASE("at ten tabs a private message from a new sender goes to the System tab") {
    MainWindow main;
    for (int i = 1; i <= 9; ++i) main.Join(("#c" + std::to_string(i)).c_str());
    main.Deliver({K::PrivMsg, "bob!b@host", ":hi", "me"});
    CHECK(main.tabs.count == 10);
    CHECK_FALSE(main.HasTab(L"bob"));
    Lines system = main.Lines(L"System");
    CHECK(Lines(system.end() - 2, system.end()) == Lines{L"bob (t):", L"hi"});
}

TEST_CASE("a version request is answered by notice and not shown") {
    struct VersionCase {
        const wchar_t* platformName;  // the device's, null for none
        const char* shownName;
    };
    const VersionCase cases[] = {{nullptr, "Generic CE Device"}, {L"Test Phone 2", "Test Phone 2"}};
    // The OemInfo value is written or removed before the window is built, so the reply must show
    // either the value itself or the fallback name.
    for (const VersionCase& c : cases) {
        CAPTURE(c.shownName);
        if (c.platformName)
            RegSetKeyValueW(HKEY_LOCAL_MACHINE, L"Software\\Zelto\\Device", L"OemInfo", REG_SZ, c.platformName,
                            static_cast<DWORD>((wcslen(c.platformName) + 1) * sizeof(wchar_t)));
        else
            RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, L"Software\\Zelto\\Device", L"OemInfo");
        SoundRecorder sounds;
        MainWindow main;
        main.settings.NewMsgSound = 1;
        ScriptedServer server;
        server.welcomes = false;  // a welcome arriving meanwhile would add its own System line
        REQUIRE(main.ConnectDirectly(server.port));
        // The System line count is taken before the request, to show that answering it adds no
        // line.
        size_t shown = main.Lines(L"System").size();

        main.Deliver({K::PrivMsg, "bob!b@host", ":\x01VERSION\x01", "me"});
        // The expected reply embeds the device's OS major and minor version, built the same way.
        OsVersion os = DeviceOsVersion();
        std::string expected = "NOTICE bob :\x01VERSION Zelto for Windows Mobile, running on Windows CE " +
                               std::to_string(os.major) + "." + std::to_string(os.minor) + " (" + c.shownName + ")\x01";
        // Poll runs on every round, so the server reads what the reader thread wrote.
        CHECK(main.WaitUntil([&] { return server.Received(expected); }, 5000, [&] { server.Poll(); }));
        CHECK(main.Lines(L"System").size() == shown);
        CHECK(main.tabs.count == 1);
        CHECK(played.empty());
        // The server is declared after the window and is destroyed first, so the reader thread is
        // ended here while the server still exists.
        main.StopReading();
    }
    // Removes the value so later tests see no device name.
    RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, L"Software\\Zelto\\Device", L"OemInfo");
}

TEST_CASE("the new-message sound follows the settings") {
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    // An empty file in the temp folder, created so the "chosen" path exists; the handle is closed
    // at once because only the file's existence is needed.
    std::wstring chosen = std::wstring(folder) + L"zelto-chosen.wav";
    CloseHandle(CreateFileW(chosen.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    const DWORD builtIn = SND_RESOURCE | SND_ASYNC | SND_NOSTOP | SND_NODEFAULT;
    // A file that cannot be played falls back to the default sound: no SND_NODEFAULT.
    const DWORD file = SND_FILENAME | SND_ASYNC | SND_NOSTOP;
    struct SoundCase {
        const char* name;
        uint32_t enabled;
        std::wstring sndFile;
        bool plays;
        std::wstring playedFile;
        DWORD flags;
    };
    // An empty name and the settings' name for an unchosen file both play the built-in resource. A
    // chosen path plays with file flags even when the file does not exist.
    const SoundCase cases[] = {
        {"sound off", 0, chosen, false, L"", 0},
        {"no file chosen", 1, L"", true, L"", builtIn},
        {"the name the settings give an unchosen file", 1, L"message.wav", true, L"", builtIn},
        {"a chosen file", 1, chosen, true, chosen, file},
        {"a chosen file that is gone", 1, L"C:\\nowhere\\gone.wav", true, L"C:\\nowhere\\gone.wav", file},
    };
    for (const SoundCase& c : cases) {
        CAPTURE(std::string(c.name));
        Settings settings;
        settings.NewMsgSound = c.enabled;
        settings.SndFile = c.sndFile;
        SoundRecorder sounds;
        PlayNewMessageSound(settings);
        REQUIRE(played.size() == (c.plays ? 1u : 0u));
        if (!c.plays) continue;
        CHECK(played[0].file == c.playedFile);
        CHECK(played[0].flags == c.flags);
    }
    DeleteFileW(chosen.c_str());
}

// Reads fixed offsets of a canonical 44-byte PCM WAVE header: channel count at 22, sample rate at
// 24, bits per sample at 34.
TEST_CASE("the built-in sound is a short mono 8-bit wave at 22050 Hz") {
    HRSRC resource = FindResourceW(nullptr, MAKEINTRESOURCEW(1), L"WAVE");
    REQUIRE(resource);
    auto* bytes = static_cast<const unsigned char*>(LockResource(LoadResource(nullptr, resource)));
    REQUIRE(SizeofResource(nullptr, resource) > 44);
    CHECK(std::string(reinterpret_cast<const char*>(bytes), 4) == "RIFF");
    CHECK(bytes[22] == 1);                                   // channels
    // The rate is little-endian; only its low two bytes are combined here.
    CHECK((bytes[24] | bytes[25] << 8) == 22050);            // samples per second
    CHECK(bytes[34] == 8);                                   // bits per sample
}
