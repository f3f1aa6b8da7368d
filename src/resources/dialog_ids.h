#pragma once
// Numbers of the dialog layouts, their soft-key bars and menus, and their
// controls. Included by dialogs.rc (windres) and by the C++ sources, so plain
// #defines only. Each dialog has a Smartphone and a Pocket PC layout with the
// same control ids.

// Dialog layouts.
#define IDD_PREFERENCES_SP        103
#define IDD_PREFERENCES_PPC       126
#define IDD_USERS_LIST_SP         105
#define IDD_USERS_LIST_PPC        130
#define IDD_ABOUT_SP              108
#define IDD_ABOUT_PPC             125
#define IDD_MACROS_SP             113
#define IDD_MACROS_PPC            131
#define IDD_TRAFFIC_SP            121
#define IDD_TRAFFIC_PPC           127

// Soft-key bars of the dialogs (format in mobile/soft_key_bar_resource.h)
// and their menus.
#define IDR_PASTE_CLOSE_BAR       107   // Users List, both families
#define IDR_MACROS_BAR            115   // Macros List on Smartphone; also its menu
#define IDR_OK_CANCEL_BAR         118   // Preferences and Traffic Counter on Smartphone
#define IDR_EMPTY_BAR             129   // Pocket PC: one hidden button
#define IDR_MACROS_POPUP          133   // Macros List tap-and-hold menu on Pocket PC
#define IDR_ABOUT_BAR             134   // About: one "OK" key

// Preferences controls.
#define IDC_FULL_NAME             1000
#define IDC_EMAIL                 1001
#define IDC_NICK                  1002
#define IDC_USER                  1003
#define IDC_ADDRESS               1004
#define IDC_CONNECTION_LIST       1005
#define IDC_PORT                  1006
#define IDC_PASSWORD              1007
#define IDC_CODEPAGE_LIST         1008
#define IDC_CONNECTION_SPIN       1009
#define IDC_CODEPAGE_SPIN         1010
#define IDC_T9                    1030
#define IDC_NEW_MSG_SOUND         1031
#define IDC_SOUND_FILE            1032
#define IDC_SERVER_LIST           1033
#define IDC_SERVER_SPIN           1034
#define IDC_BROWSE                1035
#define IDC_USE_TLS               1036
#define IDC_TLS_PIN               1037  // read-only: set from the fingerprint the System tab showed
#define IDC_CLEAR_PIN             1038
#define IDC_SASL_USER             1039
#define IDC_SASL_PASSWORD         1040

// Users List, Macros List, About and Traffic Counter controls.
#define IDC_USERS                 1011
#define IDC_MACROS                1012
#define IDC_ABOUT_ICON            1017
#define IDC_ABOUT_TEXT            1020
#define IDC_SESSION_SENT          1026
#define IDC_SESSION_RECEIVED      1027
#define IDC_TOTAL_SENT            1028
#define IDC_TOTAL_RECEIVED        1029
