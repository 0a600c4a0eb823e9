// The message boxes of the file layer and the file dialogs.
//
// Boxes go to the window layer's MessageBox. A test can take them instead
// (SetFileMessageBoxHandler): the handler sees the text, caption and style
// and gives the button pressed, so the overwrite question and the error
// messages of the file code can be answered and checked without a screen.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/win_types.h"

namespace store {

// The MessageBox styles and results the file code uses (the platform's
// values).
constexpr uint16_t kFileBoxOk = 0x0000;
constexpr uint16_t kFileBoxYesNo = 0x0004;
constexpr uint16_t kFileBoxIconStop = 0x0010;
constexpr uint16_t kFileBoxIconExclamation = 0x0030;
constexpr uint16_t kFileBoxDefButton2 = 0x0100;
constexpr int kFileBoxIdOk = 1;
constexpr int kFileBoxIdYes = 6;
constexpr int kFileBoxIdNo = 7;

int FileMessageBox(win::HWND owner, const char* text, const char* caption, uint16_t style);

using FileMessageBoxHandler =
    std::function<int(const std::string& text, const std::string& caption, uint16_t style)>;
// Null gives the boxes back to the window layer.
void SetFileMessageBoxHandler(FileMessageBoxHandler handler);

}  // namespace store
