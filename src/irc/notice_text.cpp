/*
 * Turns a protocol-core notice into display text. The notice's kind picks a string-table entry,
 * and its arguments fill that entry's template after each is converted from the server's code
 * page.
 */
#include "irc/notice_text.h"

#include <vector>

#include "base/code_page.h"
#include "base/string_table.h"
#include "resources/resource_ids.h"

unsigned NoticeTextId(NoticeKind kind) {
    switch (kind) {
        case NoticeKind::LoginUnavailable: return IDS_LOGIN_UNAVAILABLE;
        case NoticeKind::LoginFailed: return IDS_LOGIN_FAILED;
        case NoticeKind::NickRefused: return IDS_NICK_REFUSED;
        case NoticeKind::NoNickFree: return IDS_NO_NICK_FREE;
        case NoticeKind::LinkLost: return IDS_CONNECTION_LOST;
    }
    // Reached only for a kind value that none of the five cases names; 0 is then handed to
    // LoadText.
    return 0;
}

std::wstring NoticeText(const Notice& notice, unsigned codePage) {
    std::vector<std::wstring> arguments;
    // Arguments keep their order, so the template's placeholders match them position by position.
    for (const std::string& argument : notice.arguments) arguments.push_back(ToWide(argument, codePage));
    return FillTemplate(LoadText(NoticeTextId(notice.kind)), arguments);
}
