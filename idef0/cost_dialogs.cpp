// Cost Information (6666): one activity box's cost values per centre, five
// rows at a time under a scroll bar, with its frequency multiplier, its
// duration in a chosen unit, its value-added class and whether it takes its
// figures from its decomposition. The edits work on a copy of the box's data
// that only OK stores. Activity Centers (905): the model's centre names, one
// per line.
#include "idef0/cost_dialogs.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "exchange/idef0_reports.h"
#include "idef0/activity_costing.h"
#include "idef0/cost_units.h"
#include "method/method_codes.h"
#include "method/string_list.h"
#include "platform/user/message_box.h"
#include "platform/user/user.h"
#include "shell/dialog_controls.h"
#include "shell/dialog_runner.h"
#include "store/engine_interface.h"
#include "store/memory_blocks.h"

namespace idef0 {

namespace {

using store::ObjectId;

constexpr uint16_t kCostInformationTemplate = 6666;
constexpr uint16_t kActivityCentersTemplate = 905;

// Cost Information's controls.
constexpr uint16_t kHeading = 4;
constexpr uint16_t kDurationLabel = 5, kDuration = 6, kUnits = 7;
constexpr uint16_t kFirstName = 8, kFirstValue = 14, kCentreScroll = 19;
constexpr uint16_t kTotal = 21, kFrequency = 23, kFrequencyTotalLabel = 24, kFrequencyTotal = 25;
constexpr uint16_t kValueAdded = 27, kFromDecompositions = 28;
constexpr uint16_t kFrequencyDurationLabel = 29, kFrequencyDuration = 30;
constexpr int32_t kRows = 5;

// Activity Centers' edit.
constexpr uint16_t kCentreNames = 5;

// The longest text a number field holds.
constexpr int kNumberFieldLength = 254;

// The box being edited and the copy of its figures the dialog works on.
struct CostEditing {
  ObjectId box = 0;
  bool hasChildPage = false;
  std::string centreNames;
  int32_t centres = 0;
  int32_t firstVisible = 0;
  method::StringList values = nullptr;
  double duration = 0.0;  // seconds
};

CostEditing* g_editing = nullptr;

std::string ControlText(uint16_t id) {
  char text[kNumberFieldLength + 1] = {};
  shell::GetControlText(id, text, sizeof text);
  return text;
}

double ControlNumber(uint16_t id) { return std::strtod(ControlText(id).c_str(), nullptr); }

std::string ListItem(method::StringList list, int32_t i) {
  char* item = method::GetStringListItem(list, i);
  if (!item) return std::string();
  std::string text = item;
  store::FreeFarBuffer(item);
  return text;
}

void ReplaceValues(CostEditing& e, method::StringList values) {
  if (e.values) method::FreeStringList(e.values);
  e.values = values;
}

int32_t VisibleRows(const CostEditing& e) { return std::clamp(e.centres - e.firstVisible, 0, kRows); }

void ShowRows(const CostEditing& e) {
  const int32_t shown = VisibleRows(e);
  for (int32_t r = 0; r < kRows; ++r) {
    const auto name = static_cast<uint16_t>(kFirstName + r), value = static_cast<uint16_t>(kFirstValue + r);
    if (r < shown) {
      const int32_t k = e.firstVisible + r;
      std::string centre;
      GetCostCentreName(e.centreNames, k, &centre);
      shell::SetControlText(name, centre.c_str());
      const bool stored = k < method::CountStringListItems(e.values);
      shell::SetControlText(value, stored ? ListItem(e.values, k).c_str() : "0");
      shell::ShowControl(value, 1);
    } else {
      shell::SetControlText(name, "");
      shell::SetControlText(value, "");
      shell::ShowControl(value, 0);
    }
  }
  shell::SetControlEnabled(kCentreScroll, e.centres > kRows ? 1 : 0);
}

// The visible edits back into the working values, each at its centre's
// index: a list reloaded shorter while scrolled down is first filled with
// "0" (what a missing value counts as) up to the first visible centre.
void StoreVisibleRows(CostEditing& e) {
  if (!e.values) return;  // no memory for the list: nothing can be kept
  const int32_t rows = VisibleRows(e);
  for (int32_t r = 0; r < rows; ++r) {
    std::string text = ControlText(static_cast<uint16_t>(kFirstValue + r));
    text.erase(std::remove(text.begin(), text.end(), ','), text.end());
    if (text.empty()) text = "0";
    const int32_t k = e.firstVisible + r;
    for (int32_t have = method::CountStringListItems(e.values); have < k; ++have)
      method::AppendStringListItem(e.values, "0");
    if (k < method::CountStringListItems(e.values))
      method::SetStringListItem(e.values, k, text.c_str());
    else
      method::AppendStringListItem(e.values, text.c_str());
  }
}

std::string FormattedCost(double value) { return ApplyCostUnitFormat(FormatCostValue(value)); }

void ShowTotals(const CostEditing& e) {
  const double total = SumCostValues(e.values, e.centres);
  shell::SetControlText(kTotal, FormattedCost(total).c_str());
  if (GetCostSettings().useFrequency)
    shell::SetControlText(kFrequencyTotal, FormattedCost(total * ControlNumber(kFrequency)).c_str());
}

int32_t SelectedTimeUnit() {
  const int16_t unit = TimeUnitCodeAt(shell::GetComboSelection(kUnits));
  return unit < 0 ? GetCostSettings().defaultTimeUnit : unit;
}

void ShowFrequencyDuration(const CostEditing& e) {
  if (!GetCostSettings().useFrequency) return;
  const double seconds = e.duration * ControlNumber(kFrequency);
  shell::SetControlText(kFrequencyDuration,
                        FormatDurationValue(SecondsToTimeUnit(seconds, SelectedTimeUnit())).c_str());
}

void ShowDuration(const CostEditing& e) {
  shell::SetControlText(kDuration,
                        FormatDurationValue(SecondsToTimeUnit(e.duration, SelectedTimeUnit())).c_str());
  ShowFrequencyDuration(e);
}

// The rows, the duration and the value-added class are the box's own only
// while it does not take them from its decomposition.
void EnableOwnFigures(bool enabled) {
  for (uint16_t r = 0; r < kRows; ++r) {
    shell::SetControlEnabled(static_cast<uint16_t>(kFirstName + r), enabled);
    shell::SetControlEnabled(static_cast<uint16_t>(kFirstValue + r), enabled);
  }
  for (uint16_t id : {kDuration, kDurationLabel, kValueAdded}) shell::SetControlEnabled(id, enabled);
}

void StartCostInformation(CostEditing& e) {
  const ObjectId box = e.box;
  std::string name, number;
  exchange::GetBoxNumberAndName(box, &name, &number);
  shell::SetControlText(kHeading, (number + ": " + name).c_str());

  win::HWND dialog = shell::GetCurrentDialogFrame()->dialog;
  for (uint16_t id : {kDuration, kFrequency})
    win::SendDlgItemMessage(dialog, id, win::EM_LIMITTEXT, kNumberFieldLength, 0);
  for (uint16_t r = 0; r < kRows; ++r)
    win::SendDlgItemMessage(dialog, static_cast<uint16_t>(kFirstValue + r), win::EM_LIMITTEXT, kNumberFieldLength,
                            0);

  shell::SetControlText(kFrequency, GetActivityFrequency(box).c_str());
  if (!GetCostSettings().useFrequency)
    for (uint16_t id : {kFrequencyTotal, kFrequencyDuration, kFrequencyTotalLabel, kFrequencyDurationLabel})
      shell::DisableControl(id);
  for (uint16_t id : {kTotal, kFrequencyTotal, kFrequencyDuration}) shell::DisableControl(id);

  shell::CheckControl(kValueAdded, GetValueAddedClass(box) == 1 ? 1 : 0);
  const bool fromDecompositions = GetComputeFromDecompositions(box) == 4;
  shell::CheckControl(kFromDecompositions, fromDecompositions ? 1 : 0);

  e.firstVisible = 0;
  shell::SetScrollControlRange(kCentreScroll, 0, static_cast<int16_t>(std::max(e.centres - kRows, 0)));
  shell::SetScrollControlPos(kCentreScroll, 0);

  ReplaceValues(e, GetCostValues(box));
  ShowRows(e);
  ShowTotals(e);

  for (int16_t position = 0; const char* unit = TimeUnitNameAt(position); ++position) {
    int16_t index = -1;
    shell::AddComboItem(kUnits, &index, unit);
  }
  ActivityDuration duration{};
  GetActivityDuration(box, &duration);
  shell::SelectComboItem(kUnits, FindTimeUnitPosition(static_cast<int16_t>(duration.unit)));
  e.duration = duration.seconds;
  ShowDuration(e);

  EnableOwnFigures(!(e.hasChildPage && fromDecompositions));
}

void FromDecompositionsChanged(CostEditing& e) {
  const bool set = shell::IsControlChecked(kFromDecompositions) != 0;
  EnableOwnFigures(!set);
  if (set) {
    method::StringList sums = method::CreateStringList();
    double seconds = 0.0;
    ComputeBoxFromDecompositions(e.box, sums, e.centres, &seconds);
    ReplaceValues(e, sums);
    e.duration = seconds;
  } else {
    ReplaceValues(e, GetCostValues(e.box));
    ActivityDuration duration{};
    GetActivityDuration(e.box, &duration);
    e.duration = duration.seconds;
  }
  ShowRows(e);
  ShowTotals(e);
  ShowDuration(e);
}

void AcceptCostInformation(CostEditing& e) {
  const ObjectId box = e.box;
  SetValueAddedClass(box, shell::IsControlChecked(kValueAdded) ? 1 : 2);
  SetComputeFromDecompositions(box, shell::IsControlChecked(kFromDecompositions) ? 4 : 8);
  SetActivityFrequency(box, ControlText(kFrequency).c_str());
  StoreVisibleRows(e);
  SetCostValues(box, e.values);
  SetActivityDuration(box, ActivityDuration{e.duration, SelectedTimeUnit()});
  RollUpAncestors(box);
  UpdateCostLabel(box);
  // Cost data live in attribute items, which do not mark the model changed
  // on their own; without this a close would not offer to save them.
  api::SetDiagramChanged(1);
}

int16_t CostInformationHandler(win::HWND, uint16_t code, uint16_t item, uint16_t, uint16_t) {
  CostEditing* e = g_editing;
  if (!e) return 0;
  if (code == shell::kDialogInit) {
    StartCostInformation(*e);
    return 1;
  }
  if (code != shell::kDialogItemUsed) return 0;
  win::HWND dialog = shell::GetCurrentDialogFrame()->dialog;
  switch (item) {
    case win::IDOK:
      AcceptCostInformation(*e);
      shell::EndCurrentDialog(win::IDOK);
      return 1;
    case win::IDCANCEL:
      shell::EndCurrentDialog(win::IDCANCEL);
      return 1;
    case kCentreScroll:
      StoreVisibleRows(*e);
      e->firstVisible = std::clamp<int32_t>(shell::GetScrollControlPos(kCentreScroll), 0,
                                            std::max(e->centres - kRows, 0));
      ShowRows(*e);
      return 1;
    case kFrequency:
      if (ValidateNumberField(win::GetDlgItem(dialog, kFrequency))) {
        StoreVisibleRows(*e);
        ShowTotals(*e);
        ShowFrequencyDuration(*e);
      }
      return 1;
    case kDuration:
      if (ValidateNumberField(win::GetDlgItem(dialog, kDuration))) {
        e->duration = TimeUnitToSeconds(ControlNumber(kDuration), SelectedTimeUnit());
        ShowFrequencyDuration(*e);
      }
      return 1;
    case kUnits:
      ShowDuration(*e);
      return 1;
    case kFromDecompositions:
      if (e->hasChildPage) FromDecompositionsChanged(*e);
      return 1;
    default:
      if (item >= kFirstValue && item < kFirstValue + kRows) {
        if (ValidateNumberField(win::GetDlgItem(dialog, item))) {
          StoreVisibleRows(*e);
          ShowTotals(*e);
        }
        return 1;
      }
      return 0;
  }
}

// The edit shows centre names on lines of its own; the model keeps them
// separated by a lone carriage return.
std::string NamesForEdit(const std::string& stored) {
  std::string text;
  for (size_t i = 0; i < stored.size(); ++i) {
    text += stored[i];
    if (stored[i] == '\r' && (i + 1 >= stored.size() || stored[i + 1] != '\n')) text += '\n';
  }
  return text;
}

std::string NamesFromEdit(const std::string& edited) {
  std::string text;
  for (size_t i = 0; i < edited.size(); ++i) {
    text += edited[i];
    if (edited[i] == '\r' && i + 1 < edited.size() && edited[i + 1] == '\n') ++i;
  }
  return text;
}

int16_t ActivityCentersHandler(win::HWND dialog, uint16_t code, uint16_t item, uint16_t, uint16_t) {
  if (code == shell::kDialogInit) {
    std::string names;
    GetCostCentreNames(&names);
    shell::SetControlText(kCentreNames, NamesForEdit(names).c_str());
    return 1;
  }
  if (code != shell::kDialogItemUsed) return 0;
  switch (item) {
    case win::IDOK: {
      win::HWND edit = win::GetDlgItem(dialog, kCentreNames);
      std::string text(static_cast<size_t>(win::GetWindowTextLength(edit)) + 1, '\0');
      text.resize(static_cast<size_t>(win::GetWindowText(edit, text.data(), static_cast<int>(text.size()))));
      SetCostCentreNames(NamesFromEdit(text).c_str());
      api::SetDiagramChanged(1);
      shell::EndCurrentDialog(win::IDOK);
      return 1;
    }
    case win::IDCANCEL:
      shell::EndCurrentDialog(win::IDCANCEL);
      return 1;
    default:
      return 0;
  }
}

}  // namespace

int16_t RunCostInformation(ObjectId object) {
  if (!object || !method::IsActivityBox(object) || g_editing) return 1;
  CostEditing editing;
  editing.box = object;
  editing.hasChildPage = api::GetObjectRefineId(object) != 0;
  GetCostCentreNames(&editing.centreNames);
  editing.centres = CountCostCentres(editing.centreNames);
  g_editing = &editing;
  shell::RunModalDialog(kCostInformationTemplate, CostInformationHandler, object);
  g_editing = nullptr;
  ReplaceValues(editing, nullptr);
  return 1;
}

int16_t RunActivityCenters() {
  std::string names;
  if (!GetCostCentreNames(&names)) return 1;
  shell::RunModalDialog(kActivityCentersTemplate, ActivityCentersHandler, 0);
  return 1;
}

// Digits with at most one decimal point. Whatever else the text holds is
// taken out (a character typed at the end is the last one, but a paste or a
// key typed inside the number must not cost a good digit), with a beep, and
// the caret goes to the end.
int16_t ValidateNumberField(win::HWND control) {
  char buffer[kNumberFieldLength + 1] = {};
  win::GetWindowText(control, buffer, sizeof buffer);
  std::string kept;
  bool point = false, refused = false;
  for (const char* p = buffer; *p; ++p) {
    const char c = *p;
    if ((c >= '0' && c <= '9') || (c == '.' && !point)) {
      point = point || c == '.';
      kept += c;
    } else {
      refused = true;
    }
  }
  if (!refused) return 1;
  win::MessageBeep(0);
  win::SetWindowText(control, kept.c_str());
  const auto end = static_cast<win::WPARAM>(kept.size());
  win::SendMessage(control, win::EM_SETSEL, 0, win::MAKELPARAM(end, end));
  return 0;
}

}  // namespace idef0
