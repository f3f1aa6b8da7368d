#pragma once
// Describes a Windows code page to the protocol core, so it can cut text only
// at character boundaries.
#include "irc/core/character_boundary.h"

CodePageShape DescribeCodePage(unsigned codePage);
