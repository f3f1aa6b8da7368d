/*
 * Maps Preferences list rows to code page numbers and their string-table labels through one fixed
 * table, looked up either way.
 */
#include "settings/code_page_choices.h"

#include "base/string_table.h"
#include "resource_ids.h"

namespace {

// Row order is the dialog's order; code page 0 stands for the active code page.
const CodePageChoice ROWS[CodePageChoices::COUNT] = {
    {0, IDS_CP_ACTIVE},    {866, IDS_CP_866},     {1251, IDS_CP_1251},   {1252, IDS_CP_1252},
    {1253, IDS_CP_1253},   {1254, IDS_CP_1254},   {1257, IDS_CP_1257},   {20866, IDS_CP_20866},
    {21866, IDS_CP_21866}, {28592, IDS_CP_28592}, {28593, IDS_CP_28593}, {28594, IDS_CP_28594},
    {28595, IDS_CP_28595}, {28597, IDS_CP_28597}, {65001, IDS_CP_UTF8},
};

}  // namespace

const CodePageChoice& CodePageChoices::row(size_t index) {
    // An index past the table falls back to row 0, so a row is always returned.
    return ROWS[index < COUNT ? index : 0];
}

std::wstring CodePageChoices::label(size_t index) {
    return LoadText(row(index).labelId);
}

int CodePageChoices::rowOf(uint32_t codePage) {
    for (size_t i = 0; i < COUNT; ++i)
        if (ROWS[i].codePage == codePage) return static_cast<int>(i);
    return -1;
}
