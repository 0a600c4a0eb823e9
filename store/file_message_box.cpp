#include "store/file_message_box.h"

#include <cstdio>
#include <cstdlib>

#if __has_include("platform/user/message_box.h")
#include "platform/user/message_box.h"
#define QUORVEL_HAVE_MESSAGE_BOX 1
#endif

namespace store {
namespace {

FileMessageBoxHandler& Handler() {
  static FileMessageBoxHandler* handler = new FileMessageBoxHandler;
  return *handler;
}

}  // namespace

int FileMessageBox(win::HWND owner, const char* text, const char* caption, uint16_t style) {
  if (Handler()) return Handler()(text ? text : "", caption ? caption : "", style);
#ifdef QUORVEL_HAVE_MESSAGE_BOX
  return win::MessageBox(owner, text, caption, style);
#else
  // Until the window layer exists no box can be shown; a box nobody answers
  // must not pass unnoticed.
  (void)owner;
  std::fprintf(stderr, "quorvel: message box without a window layer: %s%s%s\n",
               caption ? caption : "", caption ? ": " : "", text ? text : "");
  std::abort();
#endif
}

void SetFileMessageBoxHandler(FileMessageBoxHandler handler) { Handler() = std::move(handler); }

}  // namespace store
