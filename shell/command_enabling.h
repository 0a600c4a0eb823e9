// Command enabling: the enabled state of every tracked command and popup
// computed from the stored menu-state snapshot (declared in menu_state.h:
// RecomputeMenuState, UpdateMenuStateNow, RefreshTextItemLabel).
#pragma once

#include "shell/menu_state.h"

namespace shell {

// String ids of the items whose texts change with the state.
constexpr uint16_t kTextTurnOnText = 8449;
constexpr uint16_t kTextTurnOffText = 8450;
constexpr uint16_t kTextDecompose = 8451;
constexpr uint16_t kTextRefine = 8452;
constexpr uint16_t kTextAttach = 8453;
constexpr uint16_t kTextDetach = 8454;
constexpr uint16_t kTextCoarsenText = 8455;
constexpr uint16_t kTextRefineText = 8456;
constexpr uint16_t kTextAttachText = 8457;
constexpr uint16_t kTextDetachText = 8458;
constexpr uint16_t kTextMakeGroup = 8459;
constexpr uint16_t kTextUnmakeGroup = 8460;
constexpr uint16_t kTextHideRegions = 8461;
constexpr uint16_t kTextShowRegions = 8462;
constexpr uint16_t kTextAttachApplication = 8463;
constexpr uint16_t kTextDetachApplication = 8464;
constexpr uint16_t kTextUpdateEmbedded = 8465;
constexpr uint16_t kTextSave = 8466;
constexpr uint16_t kTextSaveAs = 8467;
constexpr uint16_t kTextSaveCopyAs = 8468;
constexpr uint16_t kTextExit = 8469;
constexpr uint16_t kTextExitAndReturn = 8470;

// The enabled states the snapshot gives, without touching the table (for
// the recomputation and for tests): the state of a tracked command.
bool ComputeCommandEnabled(const MenuStateRecord& state, uint16_t commandId);

// RecomputeMenuState's work on a given snapshot: the table, the texts, the
// popups, the method layer's hook and the bars.
void ApplyMenuState(const MenuStateRecord& state);

}  // namespace shell
