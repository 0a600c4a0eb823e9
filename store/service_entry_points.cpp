/*
 * Thin calls into the shell that pass on the document path, the menu state and the frame caption.
 */
#include "store/service_entry_points.h"

#include <cstring>

#include "platform/user/user.h"
#include "shell/document_names.h"
#include "shell/frame_window.h"
#include "shell/startup_seams.h"

namespace store {

void GetDiagramPath(char* buffer) {
  const char* path = shell::DocumentPathText();
  size_t n = std::strlen(path);
  // Longer paths are cut, leaving one byte for the terminating zero.
  if (n > static_cast<size_t>(shell::kDocumentNameSize - 1)) n = shell::kDocumentNameSize - 1;
  std::memmove(buffer, path, n);
  buffer[n] = '\0';
}

int16_t InvalidateMenuState() {
  shell::SetMenuStateStale(1);
  return 1;
}

int16_t MarkMenuStateCurrent() {
  shell::SetMenuStateStale(0);
  return 1;
}

void SetFrameWindowText(const char* text) {
  win::HWND frame = shell::GetFrameWindow();
  // A missing or destroyed frame is skipped, and null text clears the caption.
  if (frame && win::IsWindow(frame)) win::SetWindowText(frame, text ? text : "");
}

}  // namespace store
