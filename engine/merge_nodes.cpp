/*
 * Keeps the three merge options in memory and runs the modal dialog that asks for the two text
 * options. MergeNodesDialog fills a shared record from the options; MergeNodesProc copies it to
 * the check boxes and, on OK alone, back again. MergeNodesDialog then splits the answer: Future
 * feeds the stored options, Current feeds the caller's merge. GetMergeOptions and SetMergeOptions
 * reach the same options without a dialog.
 */
#include "engine/merge_nodes.h"

#include "platform/user/user.h"
#include "shell/dialog_runner.h"
#include "shell/frame_window.h"

namespace engine {

namespace {

constexpr uint16_t kMergeDialog = 616;
constexpr int kMergeText = 1040, kMergeConnectorText = 1041, kCurrent = 1042, kFuture = 1043;
constexpr int kReset = 1033;

struct MergeOptions {
  int16_t mergeText = 1;
  int16_t mergeConnectorText = 1;
  int16_t mergeParallelArrows = 1;
};
MergeOptions g_options;

// The dialog's record: where the answer goes and the two choices.
struct MergeNodesRecord {
  int16_t current, future, mergeText, mergeConnectorText;
};
// Carries the choices between MergeNodesDialog and MergeNodesProc; with a single record the dialog
// cannot be open twice at once.
MergeNodesRecord g_record{};

win::BOOL MergeNodesProc(win::HWND dialog, win::UINT message, win::WPARAM wParam, win::LPARAM) {
  switch (message) {
    case win::WM_INITDIALOG:
      win::CheckDlgButton(dialog, kMergeText, g_record.mergeText ? 1 : 0);
      win::CheckDlgButton(dialog, kMergeConnectorText, g_record.mergeConnectorText ? 1 : 0);
      win::CheckDlgButton(dialog, kCurrent, g_record.current ? 1 : 0);
      win::CheckDlgButton(dialog, kFuture, g_record.future ? 1 : 0);
      shell::CenterOnFrame(dialog);
      return 1;
    case win::WM_COMMAND:
      switch (static_cast<int>(wParam)) {
        case win::IDOK:
          g_record.mergeText = win::IsDlgButtonChecked(dialog, kMergeText) ? 1 : 0;
          g_record.mergeConnectorText = win::IsDlgButtonChecked(dialog, kMergeConnectorText) ? 1 : 0;
          g_record.current = win::IsDlgButtonChecked(dialog, kCurrent) ? 1 : 0;
          g_record.future = win::IsDlgButtonChecked(dialog, kFuture) ? 1 : 0;
          win::EndDialog(dialog, 1);
          return 1;
        case win::IDCANCEL:
          win::EndDialog(dialog, 0);
          return 1;
        // Reset touches the check boxes alone, so Cancel afterwards still leaves the options as
        // they were; Current and Future keep their state.
        case kReset:
          win::CheckDlgButton(dialog, kMergeText, 1);
          win::CheckDlgButton(dialog, kMergeConnectorText, 1);
          return 1;
        default:
          return 0;
      }
    default:
      return 0;
  }
}

}  // namespace

int16_t GetMergeOptions(int16_t* mergeText, int16_t* mergeConnectorText, int16_t* third) {
  // A null pointer skips that option, so a caller can ask for just one.
  if (mergeText) *mergeText = g_options.mergeText;
  if (mergeConnectorText) *mergeConnectorText = g_options.mergeConnectorText;
  if (third) *third = g_options.mergeParallelArrows;
  return g_options.mergeParallelArrows;
}

int16_t SetMergeOptions(int16_t mergeText, int16_t mergeConnectorText, int16_t third) {
  g_options.mergeText = mergeText;
  g_options.mergeConnectorText = mergeConnectorText;
  g_options.mergeParallelArrows = third;
  return third;
}

int16_t MergeNodesDialog(int16_t* mergeText, int16_t* mergeConnectorText) {
  g_record = MergeNodesRecord{1, 0, g_options.mergeText, g_options.mergeConnectorText};
  const int result = win::DialogBoxParam(shell::GetProgramInstance(), win::MAKEINTRESOURCE(kMergeDialog),
                                         shell::GetFrameWindow(), MergeNodesProc, 0);
  // Cancel gives 0 and a dialog that could not be created gives 0 or -1, so only 1 lets the record
  // be used.
  if (result != 1) return 0;
  // Future is handled before Current and apart from it: with Future on and Current off the options
  // change, yet the result is 0.
  if (g_record.future) {
    g_options.mergeText = g_record.mergeText;
    g_options.mergeConnectorText = g_record.mergeConnectorText;
  }
  if (!g_record.current) return 0;
  if (mergeText) *mergeText = g_record.mergeText;
  if (mergeConnectorText) *mergeConnectorText = g_record.mergeConnectorText;
  return 1;
}

}  // namespace engine
