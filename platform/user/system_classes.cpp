// The built-in window classes, registered once before any lookup.
#include "platform/user/mdi_internal.h"
#include "platform/user/window_internal.h"

namespace win::detail {

void RegisterButtonClass();
void RegisterEditClass();
void RegisterStaticClass();
void RegisterListBoxClass();
void RegisterComboBoxClass();
void RegisterScrollBarClass();
void RegisterDialogClass();

void RegisterSystemClasses() {
  // The flag lasts for the whole process, so later calls return without registering again.
  static bool done = false;
  if (done) return;
  // Set before the registrations, so a call back into this function from one of them would return
  // at once instead of recursing.
  done = true;
  RegisterButtonClass();
  RegisterEditClass();
  RegisterStaticClass();
  RegisterListBoxClass();
  RegisterComboBoxClass();
  RegisterScrollBarClass();
  RegisterDialogClass();
  RegisterMdiClientClass();
}

}  // namespace win::detail
