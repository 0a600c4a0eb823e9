// Method modes: the mode a page's type selects (IDEF1, IDEF1X, E-R, IDEF0,
// Master, Draw) and the menu bar, icon bar and control ribbon each mode
// shows.
#pragma once

#include <cstdint>

namespace method {

enum MethodMode : int16_t {
  kModeIdef1 = 0,
  kModeIdef1x = 1,
  kModeEntityRelationship = 2,
  kModeIdef0 = 3,
  kModeMaster = 4,
  kModeDraw = 5,
};
constexpr int16_t kModeCount = 6;

// A methodology read from the settings file or a document can hold any
// value; one outside the six modes becomes IDEF0.
int16_t NormalizeMethodology(int32_t value);

// What each mode loads; a null name or a menu of 0 keeps what is shown.
struct ModeBars {
  uint16_t menuBar;
  const char* iconBar;
  const char* ribbon;
};
// The row of a mode; null for a value outside the six.
const ModeBars* GetModeBars(int16_t mode);

// The mode whose menu and bars are loaded (option slot 23).
// The mode whose menu bar and bars are loaded; option slot 23 is this word.
extern int16_t AppliedMethodMode;
int16_t GetAppliedMethodMode();
void SetAppliedMethodMode(int16_t mode);
int16_t IsBarReloadRequested();

// Sets methodology and mode from the current page and brings menu and bars
// up to date.
void ApplyPageMode();
// Asks the next check to reload the bars although the mode is unchanged.
void RequestBarReload(int16_t flag);
// At installation, with 1: the applied mode follows the current one.
void InitModeBars(int16_t markApplied);
// After a diagram is closed or made: the next ApplyPageMode loads afresh.
void ResetModeBars();
// Unless the current mode is the master mode it becomes the methodology;
// with mark set the applied mode follows.
void SyncBarMode(int16_t mark);
void CheckModeBars();
void LoadModeBars(int16_t oldMode, int16_t newMode);

}  // namespace method
