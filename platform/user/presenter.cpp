// The presenter slot and the report of a loop that would block headless.
#include <string>

#include "platform/kernel/modal_answers.h"
#include "platform/user/window_internal.h"

namespace win {

namespace {
PresenterTable g_table{};
bool g_installed = false;
}  // namespace

void SetPresenter(const PresenterTable* table) {
  if (table) {
    g_table = *table;
    g_installed = true;
  } else {
    g_table = PresenterTable{};
    g_installed = false;
  }
}

const PresenterTable* GetPresenter() { return g_installed ? &g_table : nullptr; }

namespace detail {

const PresenterTable& Presenter() { return g_table; }

void ReportBlockedLoop(const char* what) { ReportUnansweredModal("MessageLoop", what); }

}  // namespace detail
}  // namespace win
