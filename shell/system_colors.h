// The system colours the shell paints its bars and status line with.
#pragma once

#include "platform/win_types.h"

namespace shell {

// Indexes as the platform numbers them.
constexpr int kColorWindow = 5;
constexpr int kColorWindowText = 8;
constexpr int kColorButtonFace = 15;
constexpr int kColorButtonShadow = 16;
constexpr int kColorButtonText = 18;
constexpr int kColorButtonHighlight = 20;

win::COLORREF SystemColor(int index);

}  // namespace shell
