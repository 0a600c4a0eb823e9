// Driving the on-screen file dialog as a person would, for tests. Not for
// program code.
#pragma once

#include <string>

namespace win::forms::testing {

// What the last real file dialog showed when it opened (UTF-8): its
// title, the folder it was in and the name in its name box.
struct RealFileDialogSeen {
  bool shown = false;
  std::string title;
  std::string folder;
  std::string name;
};

// The next real file dialog that opens (within ten seconds) has what it
// shows recorded, then `typed` typed into its name box over the name there
// and Enter pressed. With a picture path the dialog is saved there as a
// PNG just before Enter, with the name typed.
void TypeInNextRealFileDialog(const std::string& typed, const std::string& picture = "");
RealFileDialogSeen WhatTheFileDialogShowed();

}  // namespace win::forms::testing
