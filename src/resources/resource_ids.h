#pragma once
// Numbers of the program's resources, its menu commands and its texts.
// Included by zelto.rc (windres) and by the C++ sources, so plain #defines only.
// Soft-key bars are RCDATA resources laid out as src/mobile/soft_key_bar_resource.h says.

// Resource numbers.
#define IDR_MAINMENU              101   // menu 101 and soft-key bar 101
#define IDR_MAINFRAME_BAR         101
#define IDR_ACCELERATORS          102
#define IDI_ZELTO                 121   // icon group
#define IDW_NEW_MESSAGE           1     // built-in new-message sound, type "WAVE"

// Soft-key buttons of the main window.
#define ID_MENU_RIGHT             40001 // right soft key "Menu"
#define ID_MENU_LEFT              40003 // left soft key "Commands"

// Commands (WM_COMMAND low word).
#define ID_QUIT                   40002
#define ID_KEY_UP                 40006
#define ID_KEY_DOWN               40007
#define ID_KEY_LEFT               40008
#define ID_KEY_RIGHT              40009
#define ID_KEY_RETURN             40010
#define ID_TAB1                   40011
#define ID_TAB2                   40018
#define ID_TAB3                   40012
#define ID_TAB4                   40013
#define ID_TAB5                   40014
#define ID_CMD_JOIN               40015
#define ID_CMD_ME                 40016
#define ID_CMD_MODE               40017
#define ID_CMD_PART               40027
#define ID_CMD_NOTICE             40029
#define ID_CMD_NICK               40060
#define ID_CMD_TOPIC              40062
#define ID_CMD_QUERY              40063
#define ID_CMD_VERSION            40065
#define ID_PREFERENCES            40019
#define ID_CONNECT                40020
#define ID_DISCONNECT             40021
#define ID_CLOSE_TAB              40025
#define ID_USERS_LIST             40031
#define ID_PASTE                  40054
#define ID_CLOSE                  40057
#define ID_CLEAR_TAB              40059
#define ID_AUTO_SCROLL            40064
#define ID_ABOUT                  40066
#define ID_SELECT_MACROS          40067
#define ID_EDIT                   40074
#define ID_DELETE                 40075
#define ID_ADD                    40082
#define ID_ADD_TO_MACROS          40093
#define ID_TRAFFIC_COUNTER        40099
#define ID_LAST_MESSAGE0          40101
#define ID_LAST_MESSAGE1          40102
#define ID_LAST_MESSAGE2          40103
#define ID_LAST_MESSAGE3          40104
#define ID_LAST_MESSAGE4          40110
#define ID_LAST_MESSAGE5          40105
#define ID_LAST_MESSAGE6          40111
#define ID_LAST_MESSAGE7          40106
#define ID_LAST_MESSAGE8          40112
#define ID_LAST_MESSAGE9          40107
#define ID_QUICK_HELP             40114
#define ID_HIDDEN                 40115

// Texts of the string table. Several share a number with a command: the two
// live in different tables.
#define IDS_COMMANDS              40004 // "Commands"
#define IDS_MENU                  40005 // "Menu"
#define IDS_OK                    40022 // "OK"
#define IDS_CANCEL                40023 // "Cancel"
#define IDS_CP_ACTIVE             40024 // "Active Code Page"
#define IDS_CP_1251               40026
#define IDS_CP_866                40028
#define IDS_CP_UTF8               40030
#define IDS_CP_1252               40032
#define IDS_CP_1253               40033
#define IDS_CP_1254               40034
#define IDS_CP_1257               40035
#define IDS_CP_20866              40036
#define IDS_CLOSE                 40037 // "Close"
#define IDS_CP_21866              40038
#define IDS_CP_28592              40040
#define IDS_CP_28593              40042
#define IDS_CP_28594              40043
#define IDS_CP_28595              40044
#define IDS_CP_28597              40045
#define IDS_GIVEN_UP              40046 // "* Unable to connect to server, given up trying"
#define IDS_CONNECTED             40047 // "* Connected to server"
#define IDS_CONNECTING            40048 // "* Connecting to server..."
#define IDS_JOINED                40049 // "* %s has joined %s"
#define IDS_NOW_TALKING_IN        40050 // "* Now talking in %s"
#define IDS_LEFT                  40051 // "* %s has left %s"
#define IDS_PASTE                 40056 // "Paste"
#define IDS_DISCONNECTED          40057 // "* You are now disconnected from server"
#define IDS_TAB_CLEARED           40058 // "Current tab has been cleared."
#define IDS_WELCOME               40059 // "Welcome to Zelto!"
#define IDS_KICKED                40061 // "* %s has kicked %s (%s)"
#define IDS_TOO_MANY_CHANNELS     40062 // "* Failed to join %s, too many channels created"
#define IDS_NICK_CHANGED          40063 // "* %s changed name to %s"
#define IDS_SETS_TOPIC            40064 // "%s sets topic: %s"
#define IDS_REQUESTING_TOPIC      40065 // "* Requesting channel topic"
#define IDS_CURRENT_TOPIC         40066 // "* Current topic is %s"
#define IDS_NOW_TALKING_WITH      40067 // "* Now talking with %s"
#define IDS_QUIT_IRC              40068 // "* %s has quit IRC (%s)"
#define IDS_VERSION_ANSWER        40069 // "Zelto for Windows Mobile, running on Windows CE %i.%i (%s)"
#define IDS_MENU_LABEL            40070 // "Menu"
#define IDS_IS_USING              40071 // "* %s is using: %s"
#define IDS_REQUESTING_VERSION    40072 // "* Requesting client version from %s"
#define IDS_AUTO_CLEARED          40099 // "* Chat window has been automatically cleared"
#define IDS_LISTING_CHANNELS      40100 // "* Listing channels :"
#define IDS_END_OF_LIST           40101 // "- End of channel list"
#define IDS_WAV_FILTER            40121 // "(*.wav)#*.wav#(*.*)#*.*##"
#define IDS_CODE_PAGE_REPLACED    40130 // "* Code page %u is not supported here, UTF-8 is used instead"
#define IDS_CANNOT_SIGN_ON        40131 // "* Cannot sign on: %s"
#define IDS_NICK_TOO_LONG         40132 // "Nickname too long: at most %u characters"
#define IDS_USER_TOO_LONG         40133 // "User name too long: at most %u characters"
#define IDS_FULL_NAME_TOO_LONG    40134 // "Full name too long"
#define IDS_PASSWORD_TOO_LONG     40135 // "Server password too long"
// System lines of the sign-on and of the link watch (NoticeKind).
#define IDS_LOGIN_UNAVAILABLE     40140 // "* The server offers no login; signing on without it"
#define IDS_LOGIN_FAILED          40141 // "* Login failed (%s); signing on without it"
#define IDS_NICK_REFUSED          40142 // "* Nickname %s refused (%s), trying %s"
#define IDS_NO_NICK_FREE          40143 // "* Nickname %s refused (%s); no nickname was free: type /nick NAME"
#define IDS_CONNECTION_LOST       40144 // "* Connection to server lost (no answer for 90 s)"
#define IDS_VERSION_REQUESTS_IGNORED 40150 // "* %u more version requests ignored (one answer per 10 seconds)"
// System lines of a TLS connection that could not be made (tls_failure_text).
#define IDS_TLS_FAILED            40160 // "* Secure connection to %s failed: %s"
#define IDS_TLS_NO_PROVIDER       40161 // "this device offers no TLS (error %s)"
#define IDS_TLS_HANDSHAKE_FAILED  40162 // "the secure handshake failed (error %s)"
#define IDS_TLS_NOT_TLS           40163 // "the server does not speak TLS on this port"
#define IDS_TLS_CLOSED            40164 // "the server closed the connection during the handshake"
#define IDS_TLS_TIMED_OUT         40165 // "no answer within %u seconds (does the server speak TLS on this port?)"
#define IDS_CERTIFICATE_REFUSED   40170 // "* Certificate of %s refused: %s"
#define IDS_CERT_UNTRUSTED_ROOT   40171 // "it was not issued by an authority this device trusts"
#define IDS_CERT_PARTIAL_CHAIN    40172 // "its issuer is unknown to this device"
#define IDS_CERT_EXPIRED          40173 // "it has expired or is not valid yet"
#define IDS_CERT_NAME_MISMATCH    40174 // "it was issued for another host name"
#define IDS_CERT_REVOKED          40175 // "it has been revoked"
#define IDS_CERT_BAD_SIGNATURE    40176 // "its signature is not valid"
#define IDS_CERT_WRONG_USAGE      40177 // "it is not meant for a server"
#define IDS_CERT_UNCHECKED        40178 // "it could not be checked"
#define IDS_CERT_OTHER            40179 // "the system's check failed (error %s)"
#define IDS_CERT_FINGERPRINT      40180 // "* Its SHA-256 fingerprint: %s"
#define IDS_CERT_PIN_HINT         40181 // "* To accept this certificate, store its fingerprint as the pin of this server's preset"
