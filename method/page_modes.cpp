/*
 * Keeps the menu bar, icon bar and ribbon in step with the type of the current page. ApplyPageMode
 * turns the page type into a methodology and a current mode in the shared method settings;
 * CheckModeBars then compares that mode with AppliedMethodMode and calls LoadModeBars where they
 * differ. InitModeBars does the first load, after it has filled the bridge table.
 */
#include "method/page_modes.h"

#include "engine/selection_state.h"
#include "method/menu_state.h"
#include "method/method_labels_seams.h"
#include "method/node_labels.h"
#include "shell/bars.h"
#include "platform/user/user.h"
#include "shell/menu_bar.h"
#include "store/engine_interface.h"

namespace method {

namespace {

constexpr uint16_t kBarRibbon = 1;
constexpr uint16_t kBarIcons = 2;

// Mode 2 (E-R) keeps whatever is loaded.
const ModeBars kModeBars[kModeCount] = {
    {10200, "idef1xbar", "idef1xribbon"},
    {10200, "idef1xbar", "idef1xribbon"},
    {0, nullptr, nullptr},
    {10000, "idef0bar", "idef0ribbon"},
    {10500, "masterbar", "idef0ribbon"},
    {256, "Quorvel", "Quorvel"},
};

int16_t g_barReloadRequested = 0;

bool IsMode(int32_t value) { return value >= 0 && value < kModeCount; }

}  // namespace

int16_t AppliedMethodMode = 0;

int16_t NormalizeMethodology(int32_t value) {
  return IsMode(value) ? static_cast<int16_t>(value) : static_cast<int16_t>(kModeIdef0);
}

const ModeBars* GetModeBars(int16_t mode) { return IsMode(mode) ? &kModeBars[mode] : nullptr; }

int16_t GetAppliedMethodMode() { return AppliedMethodMode; }
void SetAppliedMethodMode(int16_t mode) { AppliedMethodMode = mode; }
int16_t IsBarReloadRequested() { return g_barReloadRequested; }
void RequestBarReload(int16_t flag) { g_barReloadRequested = flag; }

void SyncBarMode(int16_t mark) {
  MethodSettings& settings = GetMethodSettings();
  // Normalised before it is copied, so a stored 9 becomes 3 (IDEF0) and cannot reach the bar table
  // as a mode.
  settings.Methodology = NormalizeMethodology(settings.Methodology);
  if (settings.CurrentMethodMode != kModeMaster) settings.CurrentMethodMode = settings.Methodology;
  if (mark) AppliedMethodMode = settings.CurrentMethodMode;
}

void ApplyPageMode() {
  MethodSettings& settings = GetMethodSettings();
  settings.PageModeRefreshPending = 0;
  settings.Methodology = NormalizeMethodology(settings.Methodology);
  auto both = [&settings](int16_t mode) { settings.Methodology = settings.CurrentMethodMode = mode; };
  switch (GetPageType(engine::GetCurrentPage())) {
    case kPagePlain:
    case kPageDotted: both(kModeIdef0); break;
    // A FEO page takes over the methodology already set. The master case below is the reverse: the
    // mode changes and the methodology is kept.
    case kPageFeo: settings.CurrentMethodMode = settings.Methodology; break;
    case kPageIdef1: both(kModeIdef1); break;
    case kPageIdef1x: both(kModeIdef1x); break;
    case kPageEntityRelationship: both(kModeEntityRelationship); break;
    case kPageMaster: settings.CurrentMethodMode = kModeMaster; break;
    default: both(kModeDraw); break;
  }
  RefreshRelationshipEndDefaults(settings.CurrentMethodMode);
  // Mark 0 leaves AppliedMethodMode at the mode whose bars are loaded; with 1 it would equal the
  // current mode and CheckModeBars would see no change.
  SyncBarMode(0);
  CheckModeBars();
  ScheduleDeferredTask();
}

void CheckModeBars() {
  const int16_t current = GetMethodSettings().CurrentMethodMode;
  if (current == AppliedMethodMode) {
    if (g_barReloadRequested) {
      LoadModeBars(0, 0);
      g_barReloadRequested = 0;
    }
    return;
  }
  LoadModeBars(AppliedMethodMode, current);
  if (current != kModeMaster) SetToggleMarks();
  // AppliedMethodMode is still the mode being left, so this test has to come before the assignment
  // below.
  if (AppliedMethodMode != kModeIdef0) g_barReloadRequested = 0;
  AppliedMethodMode = current;
  UpdateMethodMenuState(nullptr);
}

void LoadModeBars(int16_t oldMode, int16_t newMode) {
  api::ResetToSelectionTool();
  const int16_t current = GetMethodSettings().CurrentMethodMode;
  // The pair 0, 0 alone fails this test and refreshes just the bridge popup; 3, 0 and 0, 3 both
  // load. The bars are those of the current mode in the settings, not of newMode.
  if (newMode != 0 || newMode != oldMode) {
    const ModeBars* bars = GetModeBars(current);
    if (bars != nullptr && bars->menuBar != 0) {
      shell::LoadBars(kBarIcons, bars->iconBar);
      shell::LoadBars(kBarRibbon, bars->ribbon);
      if (current == kModeIdef0) {
        shell::SetMenuBar(bars->menuBar);
        RefreshBridgePopup(1);
      } else {
        RefreshBridgePopup(0);
        shell::SetMenuBar(bars->menuBar);
      }
    }
  } else {
    RefreshBridgePopup(current == kModeIdef0 ? 1 : 0);
  }
  win::DrawMenuBar(shell::GetMenuFrameWindow());
}

void InitModeBars(int16_t markApplied) {
  SyncBarMode(markApplied);
  InitBridgeTable();
  const int16_t current = GetMethodSettings().CurrentMethodMode;
  if (current == AppliedMethodMode)
    LoadModeBars(0, 0);
  else
    LoadModeBars(AppliedMethodMode, current);
  AppliedMethodMode = current;
  SetToggleMarks();
}

void ResetModeBars() {
  SetBridgeMenuIds(GetCurrentBridge(), 0);
  RefreshBridgePopup(GetMethodSettings().CurrentMethodMode == kModeIdef0 ? 1 : 0);
  // With 0 recorded, a current mode other than 0 differs at the next CheckModeBars and goes
  // through LoadModeBars again.
  AppliedMethodMode = 0;
}

}  // namespace method
