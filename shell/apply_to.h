// The apply-to control: a small custom control in a dialog that lets the
// user choose where a change of attributes applies (the current objects,
// the selection, the page, the document, future objects).
#pragma once

#include <cstdint>

#include "platform/win_types.h"

namespace shell {

// ApplyToScope bits.
constexpr uint16_t kApplySetCurrent = 0x0001;
constexpr uint16_t kApplySelection = 0x0010;
constexpr uint16_t kApplyPage = 0x0080;
constexpr uint16_t kApplyDocument = 0x0400;
constexpr uint16_t kApplySetFuture = 0x2000;

// Option-word bits.
constexpr uint32_t kApplyOptCurrentChecked = 0x0001;
constexpr uint32_t kApplyOptCurrentDisabled = 0x0004;
constexpr uint32_t kApplyOptCurrentNotCounted = 0x0008;
constexpr uint32_t kApplyOptSelectionChosen = 0x0010;
constexpr uint32_t kApplyOptSelectionDisabled = 0x0020;
constexpr uint32_t kApplyOptSelectionLeftOut = 0x0040;
constexpr uint32_t kApplyOptPageChosen = 0x0080;
constexpr uint32_t kApplyOptPageDisabled = 0x0100;
constexpr uint32_t kApplyOptPageLeftOut = 0x0200;
constexpr uint32_t kApplyOptDocumentChosen = 0x0400;
constexpr uint32_t kApplyOptDocumentDisabled = 0x0800;
constexpr uint32_t kApplyOptDocumentLeftOut = 0x1000;
constexpr uint32_t kApplyOptFutureChecked = 0x2000;
constexpr uint32_t kApplyOptFutureDisabled = 0x4000;
constexpr uint32_t kApplyOptFutureNotCounted = 0x8000;

// The buttons' ids inside the control.
constexpr int kApplyButtonCurrent = 1;
constexpr int kApplyButtonSelection = 2;
constexpr int kApplyButtonPage = 3;
constexpr int kApplyButtonDocument = 4;
constexpr int kApplyButtonFuture = 5;

// The class "QuorvelApplyTo": 1, 0 when it cannot be registered.
int16_t RegisterApplyToClass(win::HINSTANCE instance);
win::LRESULT ApplyToControlProc(win::HWND control, win::UINT message, win::WPARAM wParam,
                                win::LPARAM lParam);
// Creates the control over the placeholder item's client area, as the
// placeholder's child: 1, 0 when there is no such item.
int16_t CreateApplyToControl(win::HWND dialog, uint16_t placeholderId, uint32_t options);
// The control inside the placeholder, 0 when none.
win::HWND FindApplyToControl(win::HWND dialog, uint16_t placeholderId);
uint16_t ReadApplyToScope(win::HWND control);
uint16_t GetApplyToScope(win::HWND dialog, uint16_t placeholderId);

}  // namespace shell
