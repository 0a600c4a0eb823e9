// The page's arrow curvature and the Set Arrow Curvature dialog (506).
//
// A curvature is stored as the FixedCoord length of the corner radius with
// bit 31 set; 0 means square corners. The engine's default for new
// connectors is kept in whole points.
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "idef0/arrow_labels.h"
#include "idef0/arrow_router.h"
#include "method/method_settings.h"
#include "shell/dialog_controls.h"
#include "platform/user/user.h"
#include "shell/dialog_runner.h"
#include "store/attribute_items.h"
#include "store/engine_interface.h"

namespace idef0 {

namespace {

constexpr uint32_t kLengthFlag = 0x80000000u;
constexpr uint16_t kTemplate = 506;
constexpr uint16_t kValue = 4, kExisting = 5, kCurrentPage = 6, kAllPages = 7, kFuture = 8, kApply = 3;
constexpr uint16_t kRangeMessage = 63795;
constexpr int16_t kWaitCursor = 4;

// The flag bit is cleared before the conversion, otherwise the length would read as negative. A
// stored 0 gives 0 points.
int32_t StoredToPoints(int32_t stored) {
  return api::FixedToInt(static_cast<FixedCoord>(static_cast<uint32_t>(stored) & ~kLengthFlag));
}

// The page's own value is stored as well as set on the arrows present. Squiggle lines are passed
// over because they have a fixed curvature of their own.
void ApplyToPage(ObjectId page, int32_t value) {
  SetPageArrowCurvature(page, value);
  api::IdList arrows;
  if (api::ListPageConnectors(page, &arrows))
    for (int16_t i = 0; i < arrows.count; ++i)
      if (!IsSquiggleLine(arrows.ids[i])) api::SetConnectorCurvature(arrows.ids[i], value);
  api::FreeIdList(&arrows);
}

// Whole points 0 to 65,535, digits only (a leading + allowed); anything else
// is refused.
bool ReadPoints(int32_t* points) {
  char text[32] = {};
  shell::GetControlText(kValue, text, sizeof text);
  const char* p = text;
  while (*p == ' ') ++p;
  if (*p == '+') ++p;
  // At least one digit is required, so an empty field and "-5" are refused here.
  if (!std::isdigit(static_cast<unsigned char>(*p))) return false;
  int64_t n = 0;
  for (; std::isdigit(static_cast<unsigned char>(*p)); ++p) {
    n = n * 10 + (*p - '0');
    // Tested after each digit, so n gets no higher than 655,359 before it is refused and a long
    // row of digits can't overflow.
    if (n > kMaxCurvaturePoints) return false;
  }
  while (*p == ' ') ++p;
  // Text left after the digits is refused, so "12.5" and "12pt" fail instead of being read as 12.
  // The caller's value is not touched on refusal.
  if (*p) return false;
  *points = static_cast<int32_t>(n);
  return true;
}

// False, with the message shown and the value selected, when the value is
// refused; the dialog then stays open.
bool ApplyDialog() {
  int32_t points = 0;
  if (!ReadPoints(&points)) {
    api::ShowErrorBox(api::GetStringResource(kRangeMessage));
    shell::FocusControl(kValue);
    shell::SelectControlText(kValue, 0, 0x7FFF);
    return false;
  }
  const int32_t value = CurvatureFromPoints(points);
  const ObjectId page = api::GetCurrentPage();
  // Without a current page there is nothing existing to change, but the default for new arrows can
  // still be set below.
  if (page && shell::IsControlChecked(kExisting)) {
    // The earlier cursor is kept so it can be put back after the pages are done.
    const int16_t cursor = api::SetCursorMode(kWaitCursor);
    if (shell::IsControlChecked(kAllPages)) {
      api::IdList pages;
      if (api::ListDiagramPages(&pages))
        for (int16_t i = 0; i < pages.count; ++i) ApplyToPage(pages.ids[i], value);
      api::FreeIdList(&pages);
    } else {
      ApplyToPage(page, value);
    }
    api::SetCursorMode(cursor);
  }
  if (shell::IsControlChecked(kFuture)) {
    // The same value is kept in two forms: the settings hold it with the flag bit, while the
    // engine's default, addressed as connector 0, takes the bare length.
    method::GetMethodSettings().DefaultArrowCurvature = value;
    api::SetConnectorCurvature(0, static_cast<FixedCoord>(static_cast<uint32_t>(value) & ~kLengthFlag));
  }
  return true;
}

void InitDialog() {
  const ObjectId page = api::GetCurrentPage();
  if (page) {
    shell::SetControlText(kValue, std::to_string(StoredToPoints(GetPageArrowCurvature(page))).c_str());
    shell::CheckControl(kExisting, 1);
    shell::CheckRadioControl(kCurrentPage, kAllPages, kCurrentPage);
  } else {
    shell::SetControlText(kValue,
                          std::to_string(StoredToPoints(method::GetMethodSettings().DefaultArrowCurvature)).c_str());
    // With no page open the choices about existing arrows have no meaning, leaving the default for
    // future arrows as the setting to edit.
    for (uint16_t id : {kExisting, kCurrentPage, kAllPages}) shell::DisableControl(id);
  }
  shell::CheckControl(kFuture, 1);
}

// OK closes the dialog when the value was accepted, and Apply leaves it open either way. Cancel
// just closes it, so changes already made with Apply stay.
int16_t Handler(win::HWND, uint16_t code, uint16_t item, uint16_t, uint16_t) {
  if (code == shell::kDialogInit) {
    InitDialog();
    return 1;
  }
  if (code != shell::kDialogItemUsed) return 0;
  switch (item) {
    case win::IDOK:
      if (ApplyDialog()) shell::EndCurrentDialog(1);
      return 1;
    case kApply:
      ApplyDialog();
      return 1;
    case win::IDCANCEL:
      shell::EndCurrentDialog(0);
      return 1;
    default:
      return 0;
  }
}

}  // namespace

int32_t GetPageArrowCurvature(ObjectId page) {
  uint8_t bytes[4] = {};
  uint32_t length = 0;
  // An item of another length than four bytes is treated like a missing one, and the default
  // applies.
  if (page && store::GetAttributeItemSize(page, kItemPageArrowCurvature, &length) && length == sizeof bytes &&
      store::GetAttributeItem(page, kItemPageArrowCurvature, bytes, sizeof bytes))
    return static_cast<int32_t>(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24);
  return method::GetMethodSettings().DefaultArrowCurvature;
}

void SetPageArrowCurvature(ObjectId page, int32_t value) {
  const auto v = static_cast<uint32_t>(value);
  // Low byte first, the order GetPageArrowCurvature puts together again.
  const uint8_t bytes[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                            static_cast<uint8_t>(v >> 24)};
  store::SetAttributeItem(page, kItemPageArrowCurvature, bytes, sizeof bytes);
}

int32_t CurvatureFromPoints(int32_t points) {
  // Zero, negative and too large values all become 0, which means square corners.
  if (points <= 0 || points > kMaxCurvaturePoints) return 0;
  // For 10 points the length is 0x50000 and the result 0x80050000. The largest value, 65,535
  // points, gives 0x7FFF8000, which just stays clear of the flag bit.
  return static_cast<int32_t>(kLengthFlag | static_cast<uint32_t>(api::IntToFixed(points)));
}

int16_t RunArrowCurvatureDialog() {
  shell::RunModalDialog(kTemplate, Handler, 0);
  return 1;
}

}  // namespace idef0
