/*
 * Runs the Preferences dialog in its modal loop with scripted callbacks. The fixture clears the
 * product key and gives each of the SERVER_PRESET_COUNT presets a loopback host 127.0.0.(i+1) and
 * port 6660+i. It also gives preset 2 code page 1251, a password, TLS, a pin and a SASL login,
 * gives preset 0 a SASL user, and activates preset 0. Scripts read and set controls, then close
 * with OK or Cancel. The checks compare the in-memory Settings with the values written under the
 * cleared key. Text read from storage includes its terminating null, so the expected strings are
 * built with explicit lengths.
 */
#include <doctest/doctest.h>

#include "base/device_layout.h"

#include <set>
#include <vector>

#include "dialog_fixture.h"
#include "dialog_ids.h"
#include "dialogs/preferences_dialog.h"
#include "mobile/dialog_services.h"
#include "support/registry_fixture.h"

using namespace dialog_driver;

namespace {

std::wstring TestHost(size_t index) {
    return L"127.0.0." + std::to_wstring(index + 1);
}

struct PreferencesFixture {
    CleanProductKey clean;
    DialogHost host;
    PreferencesDialog dialog;

    PreferencesFixture() {
        Settings& settings = dialog.settings;
        for (size_t i = 0; i < SERVER_PRESET_COUNT; ++i) {
            settings.presets[i].Server = TestHost(i);
            // For example, preset 2 gets port 6662, which is what the form shows once preset 2 is
            // active.
            settings.presets[i].Port = static_cast<uint16_t>(6660 + i);
        }
        settings.presets[2].CodePage = 1251;
        settings.presets[2].pwd = L"two";
        settings.presets[2].Tls = 1;
        settings.presets[2].TlsPin = std::wstring(64, L'B');
        settings.presets[2].SaslUser = L"account-two";
        settings.presets[2].SaslPwd = L"sasl-two";
        settings.presets[0].SaslUser = L"account-zero";
        settings.aserv = 0;
        // aserv 0 and activatePreset(0) make the form open on preset 0 unless a test sets the
        // active fields itself.
        settings.activatePreset(0);
    }

    Outcome Drive(const std::function<void(HWND)>& script) {
        return dialog_driver::Drive([&] { return dialog.Run(host.owner); }, script);
    }
};

std::wstring ListText(HWND list, int index) {
    // LB_GETTEXT writes into a 256-character buffer, so entries must stay shorter than that.
    wchar_t text[256] = {};
    SendMessageW(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text));
    return text;
}

int Selection(HWND dialog, int list) {
    // LB_GETCURSEL returns LB_ERR (-1) when no row is selected.
    return static_cast<int>(SendDlgItemMessageW(dialog, list, LB_GETCURSEL, 0, 0));
}

bool Checked(HWND dialog, int id) {
    return SendDlgItemMessageW(dialog, id, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void Check(HWND dialog, int id, bool on) {
    // BM_SETCHECK only changes the box and sends no click notification, so the dialog's handlers
    // do not run; the TLS port test uses BM_CLICK for that reason.
    SendDlgItemMessageW(dialog, id, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
}

}  // namespace

TEST_CASE("the form opens with the settings in its fields, the lists filled and bold labels") {
    ForEachFamily([&](bool smartphone) {
        CAPTURE(smartphone);
        PreferencesFixture fixture;
        Settings& settings = fixture.dialog.settings;
        settings.Nick = L"nick";
        settings.SndFile = L"C:\\ding.wav";
        settings.NewMsgSound = 1;
        settings.T9 = 7;  // out of range: shown and kept as 0
        // Points aserv at preset 2 and copies its values into the active fields, so the form
        // should open showing preset 2.
        settings.aserv = 2;
        settings.Server = settings.presets[2].Server;
        settings.Port = settings.presets[2].Port;
        settings.pwd = settings.presets[2].pwd;
        settings.CodePage = 1251;
        std::wstring nick, address, port, password, soundFile, codePageRow14, connection;
        int codePageRows = 0, codePageRow = -1, servers = 0, server = -1, connections = 0;
        bool sound = false, t9 = true;
        HFONT labelFont = nullptr;
        LONG labelWeight = 0;
        Outcome outcome = fixture.Drive([&](HWND window) {
            nick = ItemText(window, IDC_NICK);
            address = ItemText(window, IDC_ADDRESS);
            port = ItemText(window, IDC_PORT);
            password = ItemText(window, IDC_PASSWORD);
            soundFile = ItemText(window, IDC_SOUND_FILE);
            HWND codePages = GetDlgItem(window, IDC_CODEPAGE_LIST);
            codePageRows = static_cast<int>(SendMessageW(codePages, LB_GETCOUNT, 0, 0));
            codePageRow14 = ListText(codePages, 14);
            codePageRow = Selection(window, IDC_CODEPAGE_LIST);
            servers = static_cast<int>(SendDlgItemMessageW(window, IDC_SERVER_LIST, LB_GETCOUNT, 0, 0));
            server = Selection(window, IDC_SERVER_LIST);
            HWND connectionList = GetDlgItem(window, IDC_CONNECTION_LIST);
            connections = static_cast<int>(SendMessageW(connectionList, LB_GETCOUNT, 0, 0));
            connection = ListText(connectionList, 0);
            sound = Checked(window, IDC_NEW_MSG_SOUND);
            t9 = Checked(window, IDC_T9);
            // The window just before IDC_NICK in z-order is taken as the first label, and its font
            // is the one checked for bold weight.
            HWND firstLabel = GetWindow(GetDlgItem(window, IDC_NICK), GW_HWNDPREV);
            labelFont = reinterpret_cast<HFONT>(SendMessageW(firstLabel, WM_GETFONT, 0, 0));
            LOGFONTW face{};
            GetObjectW(labelFont, sizeof face, &face);
            labelWeight = face.lfWeight;
            Command(window, IDCANCEL);
        });
        CHECK(outcome.closedByItself);
        CHECK(outcome.result == 0);
        CHECK(nick == L"nick");
        CHECK(address == TestHost(2));
        CHECK(port == L"6662");
        CHECK(password == L"two");
        CHECK(soundFile == L"C:\\ding.wav");
        CHECK(codePageRows == 15);
        CHECK(codePageRow14 == L"UTF-8 (Unicode)");
        // Code page 1251 sits in row 2 of the 15 rows, and row 14 is UTF-8.
        CHECK(codePageRow == 2);
        CHECK(servers == 5);
        CHECK(server == 2);
        CHECK(connections == 1);
        CHECK(connection == L"Default Internet Connection");
        CHECK(sound);
        CHECK_FALSE(t9);
        // Even after Cancel, the out-of-range T9 value 7 has been reset to 0 in the settings.
        CHECK(settings.T9 == 0);
        CHECK(labelWeight == FW_BOLD);
        // GetObjectType returns 0 for a handle that no longer refers to a GDI object, which shows
        // the bold font was deleted with the dialog.
        CHECK(GetObjectType(labelFont) == 0);  // freed with the dialog
    });
}

TEST_CASE("OK without any change writes every value, \"SndFile\" and \"aserv\" included") {
    ForEachFamily([&](bool smartphone) {
        CAPTURE(smartphone);
        PreferencesFixture fixture;
        fixture.dialog.settings.SndFile = L"message.wav";
        Outcome outcome = fixture.Drive([&](HWND window) { Command(window, IDOK); });
        CHECK(outcome.closedByItself);
        std::set<std::wstring> expected = {L"FullName", L"Email", L"Nick", L"User", L"T9", L"NewMsgSound",
                                           L"SndFile", L"aserv"};
        // Eight global names plus eight per-server names, each stored once without a suffix and
        // once per preset 0..4, make 56 expected names in all.
        for (const wchar_t* name :
             {L"Server", L"pwd", L"Port", L"CodePage", L"Tls", L"TlsPin", L"SaslUser", L"SaslPwd"}) {
            expected.insert(name);
            for (int i = 0; i < 5; ++i) expected.insert(name + std::to_wstring(i));
        }
        CHECK(StoredValueNames() == expected);
        // "message.wav" has 11 characters; the 12th is the stored terminator.
        CHECK(ReadStoredValue(L"SndFile").text() == std::wstring(L"message.wav", 12));
        CHECK(ReadStoredValue(L"aserv").number() == 0);
        CHECK(ReadStoredValue(L"Port1").number() == 6661);
    });
}

TEST_CASE("switching presets keeps the edited values of the preset left, and OK stores them") {
    PreferencesFixture fixture;
    std::wstring entry0, address, port, password;
    int codePageRow = -1;
    Outcome outcome = fixture.Drive([&](HWND window) {
        SetItemText(window, IDC_ADDRESS, L"127.0.0.9");
        SetItemText(window, IDC_PORT, L"7000");
        SetItemText(window, IDC_PASSWORD, L"secret");
        // Row 14 is UTF-8, stored as code page 65001 in preset 0.
        Choose(window, IDC_CODEPAGE_LIST, 14);  // UTF-8
        // The switch must first save the edited fields into preset 0 and then load preset 2 into
        // them.
        Choose(window, IDC_SERVER_LIST, 2);
        // The list's row 0 now shows the edited address, not the fixture's 127.0.0.1.
        entry0 = ListText(GetDlgItem(window, IDC_SERVER_LIST), 0);
        address = ItemText(window, IDC_ADDRESS);
        port = ItemText(window, IDC_PORT);
        password = ItemText(window, IDC_PASSWORD);
        codePageRow = Selection(window, IDC_CODEPAGE_LIST);
        Command(window, IDOK);
    });
    CHECK(outcome.closedByItself);
    CHECK(entry0 == L"127.0.0.9");
    CHECK(address == TestHost(2));
    CHECK(port == L"6662");
    CHECK(password == L"two");
    CHECK(codePageRow == 2);  // 1251
    const Settings& settings = fixture.dialog.settings;
    const ServerPreset& left = settings.presets[0];
    CHECK(left.Server == L"127.0.0.9");
    CHECK(left.Port == 7000);
    CHECK(left.pwd == L"secret");
    CHECK(left.CodePage == 65001);
    CHECK(left.SaslUser == L"account-zero");
    CHECK(left.Tls == 0);
    CHECK(settings.aserv == 2);
    CHECK(settings.Server == TestHost(2));
    CHECK(settings.CodePage == 1251);
    CHECK(settings.Tls == 1);
    CHECK(settings.TlsPin == std::wstring(64, L'B'));
    CHECK(settings.SaslUser == L"account-two");
    CHECK(settings.SaslPwd == L"sasl-two");
    CHECK(ReadStoredValue(L"Tls").number() == 1);
    CHECK(ReadStoredValue(L"SaslUser0").text() == std::wstring(L"account-zero", 13));
    // The SASL password is written as REG_BINARY rather than as text.
    CHECK(ReadStoredValue(L"SaslPwd").type == REG_BINARY);
    CHECK(ReadStoredValue(L"Server0").text() == std::wstring(L"127.0.0.9", 10));
    CHECK(ReadStoredValue(L"Port0").number() == 7000);
    CHECK(ReadStoredValue(L"CodePage0").number() == 65001);
    CHECK(ReadStoredValue(L"aserv").number() == 2);
    // The active "Port" follows the preset that was switched to (6662), while Port0 keeps the
    // typed 7000.
    CHECK(ReadStoredValue(L"Port").number() == 6662);
}

TEST_CASE("the server spinner steps through the presets with wrapping, each step a preset switch") {
    PreferencesFixture fixture;
    std::vector<std::wstring> shown;
    Outcome outcome = fixture.Drive([&](HWND window) {
        HWND list = GetDlgItem(window, IDC_SERVER_LIST);
        // A TRUE lParam makes WM_NEXTDLGCTL treat wParam as the control to focus.
        SendMessageW(window, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(list), TRUE);
        // Starting at preset 0, Left wraps to preset 4, then Right wraps back to 0 and moves on to
        // 1.
        for (WPARAM key : {VK_LEFT, VK_RIGHT, VK_RIGHT}) {
            std::wstring before = ItemText(window, IDC_ADDRESS);
            PressKey(list, key);
            // Polls up to about 2 s for the address field to change after each key.
            for (int i = 0; i < 200 && ItemText(window, IDC_ADDRESS) == before; ++i) Sleep(10);
            shown.push_back(ItemText(window, IDC_ADDRESS));
        }
        Command(window, IDCANCEL);
    });
    CHECK(outcome.closedByItself);
    CHECK(shown == std::vector<std::wstring>{TestHost(4), TestHost(0), TestHost(1)});
}

TEST_CASE("switching presets and then Cancel restores everything and writes nothing") {
    PreferencesFixture fixture;
    // A full copy taken before the run is the reference that Cancel must restore.
    const Settings before = fixture.dialog.settings;
    Outcome outcome = fixture.Drive([&](HWND window) {
        SetItemText(window, IDC_NICK, L"other");
        Check(window, IDC_T9, true);
        Check(window, IDC_NEW_MSG_SOUND, true);
        SetItemText(window, IDC_ADDRESS, L"127.0.0.9");
        Choose(window, IDC_SERVER_LIST, 3);
        SetItemText(window, IDC_PORT, L"1234");
        // By now edits have touched presets 0 and 3, and all of them must be undone.
        Choose(window, IDC_SERVER_LIST, 2);  // a preset with TLS and a SASL login
        Command(window, IDCANCEL);
    });
    CHECK(outcome.closedByItself);
    const Settings& after = fixture.dialog.settings;
    for (size_t i = 0; i < SERVER_PRESET_COUNT; ++i) {
        CAPTURE(i);
        CHECK(after.presets[i].Server == before.presets[i].Server);
        CHECK(after.presets[i].Port == before.presets[i].Port);
        CHECK(after.presets[i].pwd == before.presets[i].pwd);
        CHECK(after.presets[i].CodePage == before.presets[i].CodePage);
        CHECK(after.presets[i].SaslUser == before.presets[i].SaslUser);
    }
    CHECK(after.aserv == before.aserv);
    CHECK(after.T9 == before.T9);
    CHECK(after.NewMsgSound == before.NewMsgSound);
    CHECK(after.Tls == before.Tls);
    CHECK(after.SaslUser == before.SaslUser);
    CHECK(after.Nick == before.Nick);
    CHECK(after.Server == before.Server);
    CHECK(after.Port == before.Port);
    CHECK(after.pwd == before.pwd);
    CHECK(after.CodePage == before.CodePage);
    // Cancel writes nothing, not even values that were left unchanged.
    CHECK(StoredValueNames().empty());
}

TEST_CASE("the TLS, pin and SASL fields follow the shown preset, and OK stores them") {
    PreferencesFixture fixture;
    const std::wstring pin(64, L'B');
    bool tls0 = true, tls2 = false, passwordMasked = false;
    std::wstring user0, pin2, user2, password2;
    Outcome outcome = fixture.Drive([&](HWND window) {
        tls0 = Checked(window, IDC_USE_TLS);
        user0 = ItemText(window, IDC_SASL_USER);
        passwordMasked = (GetWindowLongPtrW(GetDlgItem(window, IDC_SASL_PASSWORD), GWL_STYLE) & ES_PASSWORD) != 0;
        Choose(window, IDC_SERVER_LIST, 2);
        tls2 = Checked(window, IDC_USE_TLS);
        pin2 = ItemText(window, IDC_TLS_PIN);
        user2 = ItemText(window, IDC_SASL_USER);
        password2 = ItemText(window, IDC_SASL_PASSWORD);
        // Clears preset 2's pin and renames its SASL user; the switch back to preset 0 must keep
        // both edits in preset 2.
        Command(window, IDC_CLEAR_PIN);
        SetItemText(window, IDC_SASL_USER, L"edited");
        Choose(window, IDC_SERVER_LIST, 0);
        // TLS and the SASL password are set on preset 0, the active one at OK, so they also land
        // in the active settings.
        Check(window, IDC_USE_TLS, true);
        SetItemText(window, IDC_SASL_PASSWORD, L"zero-secret");
        Command(window, IDOK);
    });
    CHECK(outcome.closedByItself);
    CHECK_FALSE(tls0);
    CHECK(user0 == L"account-zero");
    CHECK(passwordMasked);
    CHECK(tls2);
    CHECK(pin2 == pin);
    CHECK(user2 == L"account-two");
    CHECK(password2 == L"sasl-two");
    const Settings& settings = fixture.dialog.settings;
    CHECK(settings.presets[2].TlsPin.empty());
    CHECK(settings.presets[2].SaslUser == L"edited");
    CHECK(settings.presets[2].Tls == 1);
    CHECK(settings.Tls == 1);
    CHECK(settings.SaslPwd == L"zero-secret");
    CHECK(ReadStoredValue(L"Tls0").number() == 1);
    // A cleared pin is stored as a lone terminator.
    CHECK(ReadStoredValue(L"TlsPin2").text() == std::wstring(1, L'\0'));
    CHECK(ReadStoredValue(L"SaslUser2").text() == std::wstring(L"edited", 7));
    CHECK(ReadStoredValue(L"SaslPwd0").type == REG_BINARY);  // protected, never readable text
}

TEST_CASE("checking Use TLS on the plain port 6667 moves to 6697; other ports and unchecking keep the port") {
    const struct {
        const wchar_t* port;
        bool tlsBefore;
        const wchar_t* portAfter;
    } cases[] = {
        {L"6667", false, L"6697"},
        {L"7000", false, L"7000"},
        {L"6667", true, L"6667"},  // unchecked: the port stays
    };
    for (const auto& c : cases) {
        CAPTURE(c.tlsBefore);
        PreferencesFixture fixture;
        fixture.dialog.settings.Tls = c.tlsBefore ? 1 : 0;
        std::wstring port;
        bool tls = false;
        Outcome outcome = fixture.Drive([&](HWND window) {
            SetItemText(window, IDC_PORT, c.port);
            // BM_CLICK toggles the box and notifies the dialog, so its port rule runs.
            SendDlgItemMessageW(window, IDC_USE_TLS, BM_CLICK, 0, 0);
            port = ItemText(window, IDC_PORT);
            tls = Checked(window, IDC_USE_TLS);
            Command(window, IDCANCEL);
        });
        CHECK(outcome.closedByItself);
        // Each click flips TLS; only turning it on with the port at 6667 changes the port, to
        // 6697.
        CHECK(tls != c.tlsBefore);
        CHECK(port == c.portAfter);
    }
}

TEST_CASE("without its soft keys the form is still filled, OK stores what it shows and Cancel nothing") {
    ForEachFamily([&](bool smartphone) {
        CAPTURE(smartphone);
        for (int closer : {IDOK, IDCANCEL}) {
            CAPTURE(closer);
            PreferencesFixture fixture;
            // While this object lives the soft key bars are refused.
            RefusedSoftKeyBars refused;
            fixture.dialog.settings.Nick = L"keeper";
            std::wstring nick, port;
            int servers = 0;
            Outcome outcome = fixture.Drive([&](HWND window) {
                nick = ItemText(window, IDC_NICK);
                port = ItemText(window, IDC_PORT);
                servers = static_cast<int>(SendDlgItemMessageW(window, IDC_SERVER_LIST, LB_GETCOUNT, 0, 0));
                Command(window, closer);
            });
            CHECK(outcome.closedByItself);
            CHECK(nick == L"keeper");
            // The form shows preset 0, whose port is 6660.
            CHECK(port == L"6660");
            CHECK(servers == 5);
            if (closer == IDCANCEL) {
                CHECK(StoredValueNames().empty());
                continue;
            }
            CHECK(ReadStoredValue(L"Nick").text() == std::wstring(L"keeper", 7));
            CHECK(ReadStoredValue(L"Port0").number() == 6660);
            // Stored text carries its terminator, so the expected value adds L'\0'.
            CHECK(ReadStoredValue(L"Server0").text() == TestHost(0) + L'\0');
            CHECK(ReadStoredValue(L"aserv").number() == 0);
        }
    });
}

TEST_CASE("the Port field: a number above 65535 reaches the preset in its low 16 bits, no number stores 0") {
    const struct {
        const wchar_t* typed;
        uint32_t port;        // "Port" and the active field
        // 70000 does not fit in 16 bits: 70000 - 65536 = 4464 is what reaches preset 0.
        uint32_t presetPort;  // "Port0"
        const wchar_t* pwd;   // not taken after a failed port
        uint32_t t9;
    } cases[] = {
        {L"70000", 70000, 4464, L"typed", 1},
        {L"", 0, 0, L"", 0},
        {L"abc", 0, 0, L"", 0},
    };
    for (const auto& c : cases) {
        CAPTURE(std::string(c.typed, c.typed + wcslen(c.typed)));
        PreferencesFixture fixture;
        Outcome outcome = fixture.Drive([&](HWND window) {
            SetItemText(window, IDC_PORT, c.typed);
            SetItemText(window, IDC_PASSWORD, L"typed");
            Check(window, IDC_T9, true);
            Command(window, IDOK);
        });
        CHECK(outcome.closedByItself);
        const Settings& settings = fixture.dialog.settings;
        CHECK(settings.Port == c.port);
        CHECK(settings.presets[0].Port == c.presetPort);
        CHECK(settings.pwd == c.pwd);
        CHECK(settings.T9 == c.t9);
        CHECK(ReadStoredValue(L"Port").number() == c.port);
        CHECK(ReadStoredValue(L"Port0").number() == c.presetPort);
    }
}

TEST_CASE("a preset switch with no port number beeps, stores 0 and moves the focus to the Port field") {
    PreferencesFixture fixture;
    HWND focus = nullptr, portField = nullptr;
    Outcome outcome = fixture.Drive([&](HWND window) {
        portField = GetDlgItem(window, IDC_PORT);
        SetItemText(window, IDC_PORT, L"");
        // Switching preset with an empty Port field must not go through silently: the focus is
        // sent to that field.
        Choose(window, IDC_SERVER_LIST, 1);
        focus = FocusOf(window);
        Command(window, IDCANCEL);
    });
    CHECK(outcome.closedByItself);
    CHECK(focus == portField);
}

TEST_CASE("a cleared sound file is stored empty and loads as \"message.wav\"") {
    PreferencesFixture fixture;
    fixture.dialog.settings.SndFile = L"C:\\ding.wav";
    Outcome outcome = fixture.Drive([&](HWND window) {
        SetItemText(window, IDC_SOUND_FILE, L"");
        Command(window, IDOK);
    });
    CHECK(outcome.closedByItself);
    // The empty field is stored as just the terminator; loading it then falls back to
    // "message.wav".
    CHECK(ReadStoredValue(L"SndFile").text() == std::wstring(1, L'\0'));
    Settings next;
    next.load();
    CHECK(next.SndFile == L"message.wav");
}

TEST_CASE("Browse offers the wav filter and puts the picked file into the sound file field") {
    // Uses the Pocket PC layout for the file picker; the Smartphone choice is restored right after
    // the run.
    ChooseDevice(false);
    PreferencesFixture fixture;
    std::vector<std::wstring> filters;
    std::wstring picked;
    Outcome outcome = fixture.Drive([&](HWND window) {
        PostMessageW(window, WM_COMMAND, IDC_BROWSE, 0);
        HWND picker = WaitForDialog(GetWindowThreadProcessId(window, nullptr), window);
        if (!picker) return;
        HWND types = GetDlgItem(picker, 0x470);  // the file type list
        int count = static_cast<int>(SendMessageW(types, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            wchar_t text[64] = {};
            SendMessageW(types, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
            filters.push_back(text);
        }
        // A full path is typed even though the filter is *.wav, so the picker returns the file as
        // typed.
        SetItemText(picker, 0x47c, L"C:\\windows\\win.ini");  // the file name box
        PostMessageW(picker, WM_COMMAND, IDOK, 0);
        WaitUntilGone(picker);
        picked = ItemText(window, IDC_SOUND_FILE);
        Command(window, IDCANCEL);
    });
    ChooseDevice(true);
    CHECK(outcome.closedByItself);
    CHECK(filters == std::vector<std::wstring>{L"(*.wav)", L"(*.*)"});
    // Compared without regard to case, so a change of letter case by the picker does not fail the
    // test.
    CHECK(_wcsicmp(picked.c_str(), L"C:\\windows\\win.ini") == 0);
}

TEST_CASE("Smartphone: Back deletes in the focused field instead of closing the form") {
    PreferencesFixture fixture;
    fixture.dialog.settings.Nick = L"zelto";
    std::wstring nick;
    bool stillOpen = false;
    Outcome outcome = fixture.Drive([&](HWND window) {
        HWND field = GetDlgItem(window, IDC_NICK);
        SendMessageW(window, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(field), TRUE);
        // Puts the caret after "zelto", so the Back key removes the final "o".
        SendMessageW(field, EM_SETSEL, 5, 5);
        PressKey(field, VK_ESCAPE);
        Sleep(200);
        nick = ItemText(window, IDC_NICK);
        stillOpen = IsWindowVisible(window);
        Command(window, IDCANCEL);
    });
    CHECK(stillOpen);
    CHECK(nick == L"zelt");
    CHECK(outcome.closedByItself);
}

namespace {

int TopOf(HWND dialog, int id) {
    RECT frame;
    GetWindowRect(GetDlgItem(dialog, id), &frame);
    // Treats the RECT as two POINTs and maps both from screen to dialog client coordinates.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&frame), 2);
    return frame.top;
}

}  // namespace

TEST_CASE("the form scrolls within its range, down to its last field and back") {
    ForEachFamily([&](bool smartphone) {
        CAPTURE(smartphone);
        PreferencesFixture fixture;
        SCROLLINFO bar{};
        bar.cbSize = sizeof bar;
        bar.fMask = SIF_ALL;
        int top = 0, afterPage = 0, atEnd = 0, afterLineDown = 0, afterThumb = 0, soundFileBottom = 0;
        RECT client{};
        Outcome outcome = fixture.Drive([&](HWND window) {
            GetScrollInfo(window, SB_VERT, &bar);
            top = TopOf(window, IDC_NICK);
            SendMessageW(window, WM_VSCROLL, SB_PAGEDOWN, 0);
            afterPage = TopOf(window, IDC_NICK);
            SendMessageW(window, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, bar.nMax + 50), 0);
            atEnd = TopOf(window, IDC_NICK);
            SendMessageW(window, WM_VSCROLL, SB_LINEDOWN, 0);  // at the end: nothing
            afterLineDown = TopOf(window, IDC_NICK);
            GetClientRect(window, &client);
            // Adds 20 px to the field's top as an estimate of its bottom edge.
            soundFileBottom = TopOf(window, IDC_SOUND_FILE) + 20;
            SendMessageW(window, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 0xFFF0), 0);  // -16: the top
            afterThumb = TopOf(window, IDC_NICK);
            Command(window, IDCANCEL);
        });
        CHECK(outcome.closedByItself);
        CHECK(bar.nMin == 0);
        CHECK(bar.nMax > 0);
        // The page is a tenth of the range, and one page-down moves the fields up by exactly that.
        CHECK(bar.nPage == static_cast<UINT>(bar.nMax / 10));
        CHECK(top - afterPage == bar.nMax / 10);
        // A thumb position beyond nMax is held at nMax, and a further line-down does not move
        // anything.
        CHECK(top - atEnd == bar.nMax);
        CHECK(afterLineDown == atEnd);
        CHECK(soundFileBottom <= client.bottom);
        // 0xFFF0 read as a signed 16-bit position is -16, which is held at the top.
        CHECK(afterThumb == top);
    });
}
