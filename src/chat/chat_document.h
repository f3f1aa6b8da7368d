#pragma once
// What every chat view's document starts with: its head (never closed) and
// the style sheet that colours each class of line.

constexpr wchar_t DOCUMENT_HEAD[] = L"<html><head><title></title></head><body>";
constexpr wchar_t CHAT_STYLE[] =
    L"body {color: black; background-color: white; font-family: Tahoma, Verdana, Geneva, Arial, Helvetica, "
    L"sans-serif; font-size: 8pt;}.time {color: gray;}.nick {color: blue;}.sys  {color: red;}.info  {color: "
    L"green;}.notice {color: maroon;}.me {color: orange}.topic {color: purple}";
