// The error box until the engine call interface is built: the same box,
// without giving the focus back to the active window (the window layer
// does not track it for the store yet).
#include <string>

#include "platform/user/message_box.h"
#include "shell/string_loader.h"
#include "store/engine_services.h"

namespace store {

void ShowErrorBox(const char* text) {
  std::string copy = text ? text : "";
  std::string caption = shell::LoadResString(11);
  if (caption.empty()) caption = "Error";
  win::MessageBox(0, copy.c_str(), caption.c_str(), win::MB_OK | win::MB_ICONSTOP);
}

}  // namespace store
