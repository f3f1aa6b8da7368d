#pragma once
// Enter in the input line: the line joins the history of sent lines, then goes
// to the selected tab's channel or nick as a message, or is carried out as a
// text command.
#include <windows.h>

#include <string>
#include <vector>

#include "presentation/presenter_context.h"

// Number of lines the input line's history keeps.
constexpr size_t SENT_LINES = 10;

// Submits the text of `inputEdit`; `sentLines` is the history, oldest first.
void SubmitInput(PresenterContext& context, HWND inputEdit, std::vector<std::wstring>& sentLines);
