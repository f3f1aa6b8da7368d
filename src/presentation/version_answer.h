#pragma once
// The text sent back to a CTCP VERSION request.
#include <string>

// "\x01VERSION Zelto for Windows Mobile, running on Windows CE 6.1 (name)\x01",
// with the device's platform name or "Generic CE Device" when it has none.
std::wstring VersionAnswerNotice();
