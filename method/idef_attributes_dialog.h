// Set Attributes: the modeless "IDEF Attributes" dialog (template 801) over
// a working copy of the diagram style. Its category buttons each open a
// pane (a child dialog, 802-807) editing one group of the copy; OK applies
// the copy to the chosen scope, Cancel drops it.
#pragma once

#include <cstdint>

#include "method/style_record.h"
#include "platform/win_types.h"

namespace method {

constexpr uint16_t kStyleDialogTemplate = 801;
enum StylePaneTemplate : uint16_t {
  kActivityPane = 802, kEntityPane = 803, kLabelPane = 804, kIcomPane = 805,
  kRelationshipPane = 806, kArrowPane = 807,
};
constexpr int kStyleActivityButton = 1000;
constexpr int kStyleApplyTo = 1010;
constexpr int kStyleChangedItems = 1069;
constexpr int kStyleChangedSets = 1070;

// One per program: the open dialog and pane, and the working copy.
struct StyleDialogState {
  win::HWND dialog = 0;
  win::HWND pane = 0;
  uint16_t paneTemplate = 0;
  win::HGLOBAL copyBlock = 0;
  StyleRecord* copy = nullptr;
  // For the ICOM pane: the role's group bit and its default position.
  uint16_t roleBit = 0;
  int16_t rolePosition = 0;
};
StyleDialogState& GetStyleDialogState();

// Command 10750: opens the dialog with the Activity pane, the frame window
// disabled and the dialog's filter in the main loop. 1; 0 when it could
// not open (another modeless dialog holds the loop, or no memory for the
// working copy), with the frame left usable.
int16_t OpenStyleDialog();
int16_t RunIdefAttributesDialog();

int16_t StyleDialogFilter(void* message);
win::BOOL StyleDialogProc(win::HWND dialog, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);
win::BOOL StylePaneProc(win::HWND pane, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);

// The panes, each a child of the dialog over the working copy; 0 when the
// pane could not be created.
win::HWND ShowActivityPane();
win::HWND ShowIcomPane(uint16_t roleBit, int16_t defaultPosition);
win::HWND ShowArrowPane();
win::HWND ShowEntityPane();
win::HWND ShowRelationshipPane();
win::HWND ShowLabelPane();

}  // namespace method
