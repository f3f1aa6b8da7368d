/*
 * Tells UTF-8 from double-byte code pages and marks every lead byte of the latter. Any other or
 * unknown code page keeps the default shape.
 */
#include "irc/code_page_shape.h"

#include <windows.h>

CodePageShape DescribeCodePage(unsigned codePage) {
    CodePageShape shape;
    if (codePage == CP_UTF8) {
        shape.kind = CodePageShape::Kind::Utf8;
        return shape;
    }
    CPINFO info{};
    if (!GetCPInfo(codePage, &info) || info.MaxCharSize < 2) return shape;
    shape.kind = CodePageShape::Kind::DoubleByte;
    // LeadByte holds inclusive pairs ended by a zero, so the pair 0x81, 0x9F marks bytes 129 to
    // 159.
    for (int range = 0; range + 1 < MAX_LEADBYTES && info.LeadByte[range]; range += 2)
        for (int byte = info.LeadByte[range]; byte <= info.LeadByte[range + 1]; ++byte) shape.leadByte[byte] = true;
    return shape;
}
