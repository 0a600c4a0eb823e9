/*
 * Holds the settings record and maps option numbers onto its fields. AtProgramLoad builds the
 * start values both for the static record and for each reset, so the two states match. GetOption
 * and SetOption share the same guard and the same slot table, SlotField; slots 20 and 22 have no
 * 16-bit field and are branched off before the table is used.
 */
#include "method/method_settings.h"

#include "method/method_layer_seams.h"
#include "method/method_utilities.h"
#include "method/node_labels.h"
#include "method/page_modes.h"
#include "store/engine_interface.h"

namespace method {

namespace {

constexpr int16_t kIdef1xPageType = 5;

MethodSettings AtProgramLoad() {
  // The empty braces zero the whole record, so only fields that start at another value are set
  // below.
  MethodSettings s{};
  s.DrawingArea[2] = api::IntToFixed(724);
  s.DrawingArea[3] = api::IntToFixed(548);
  s.GraphicPositionExt = 1;
  s.GenerateMetaRels = 1;
  s.NextEntityNumber = 1;
  s.NextAttributeNumber = 1;
  s.LoadedMethodVersion = 26;
  s.MasterPageFormatVersion = 20;
  s.LoadedSettingsVersion = 21;
  s.BoxWidth = 70;
  s.BoxHeight = 60;
  const int16_t text[12] = {1, 20, 12, 1, 1, 1, 0, 20, 10, 1, 1, 0};
  for (int i = 0; i < 12; ++i) s.LegacyTextSettings[i] = text[i];
  s.MaxNumber = 6;
  const int16_t label[4] = {21, 10, 1, 0};
  for (int i = 0; i < 4; ++i) s.LegacyLabelSettings[i] = label[i];
  s.UserSelectPnt = 1;
  s.LockFlag = 1;
  s.RouteConns = 1;
  s.Methodology = kMethodologyIdef0;
  s.MaintainTxtLinks = 1;
  s.ShowBullet = 1;
  s.Squiggle = 1;
  s.NodePrefix[0] = 'A';
  s.Sortpage = 1;
  s.MatrixIcomRow = 1;
  s.FldDelimiter = 6;
  s.RecDelimiter = 18;
  s.RecDoubleSpace = 1;
  s.UseGlossaryDef = 1;
  s.DicExpTypes = 1;
  s.DicExpRecords = 1;
  s.DicExpContent = 1;
  s.DicExpFormat = 4;
  s.DicExpQuotedFld = 1;
  s.LockIdef1xArrows = 1;
  s.RouteIdef1xArrows = 1;
  s.NewPageContext = 1;
  const int16_t menus[6] = {10300, 10200, 10400, 10000, 11000, 10600};
  for (int i = 0; i < 6; ++i) s.MethodMenuTable[i] = menus[i];
  s.CurrentMethodMode = -1;
  return s;
}

MethodSettings g_settings = AtProgramLoad();

// The 16-bit field of each slot; null for the slots that are not one
// (20 the 32-bit curvature, 22 the bridge).
int16_t* SlotField(int32_t slot) {
  MethodSettings& s = g_settings;
  // The position in this list is the slot number, so entries must not be reordered: index 3 is
  // Sortpage, index 12 LockFlag. The index is not checked here; callers pass 0 to 47.
  int16_t* const fields[kOptionSlotCount] = {
      &s.BoxWidth, &s.BoxHeight, &s.BoxNumbering, &s.Sortpage, &s.MaxNumber,
      &s.LabelXfer, &s.UserSelectPnt, &s.ShowBullet, &s.Squiggle, &s.MaintainTxtLinks,
      &s.UseBoxText, &s.ArrowGrammar, &s.LockFlag, &s.RouteConns, &s.LockIdef1xArrows,
      &s.RouteIdef1xArrows, &AllowEntitySizing, &ShowEntityNumbering, &s.ArrowAutospace,
      &s.DefaultPageFlag, nullptr, &s.Methodology, nullptr, &AppliedMethodMode,
      &s.GraphicPositionExt, &s.GenerateDropTables, &s.GeneratePrimaryKeys,
      &s.GenerateForeignKeys, &s.GenerateMetaRels, &s.MigrateForeignKeys, &s.FldDelimiter,
      &s.RecDelimiter, &s.FldSingleSpace, &s.RecDoubleSpace, &s.DicExpTypes, &s.DicExpRecords,
      &s.DicExpContent, &s.DicExpFormat, &s.DicExpQuotedFld, &s.DicExpUseBrackets, &s.TreeForm,
      &s.Drawboxes, &s.UseCTxtAttr, &s.NewPageContext, &s.Dre, &s.MatrixIcomRow,
      &s.UseGlossaryDef, &s.SpreadSheet};
  return fields[slot];
}

bool OnIdef1xPage() { return GetPageType(CurrentPageOfDocument()) == kIdef1xPageType; }

}  // namespace

int16_t AllowEntitySizing = 0;
int16_t ShowEntityNumbering = 0;

MethodSettings& GetMethodSettings() { return g_settings; }

void ResetMethodSettings() {
  g_settings = AtProgramLoad();
  AllowEntitySizing = 0;
  ShowEntityNumbering = 0;
}

int32_t GetOption(int32_t slot, int16_t flag) {
  if (flag != 0 || slot < 0 || slot >= kOptionSlotCount) return 0;
  if (slot == 20) return g_settings.DefaultArrowCurvature;
  if (slot == 22) return GetCurrentBridgeCode();
  return *SlotField(slot);
}

int16_t SetOption(int32_t slot, int32_t value, int16_t flag) {
  if (flag != 0 || slot < 0 || slot >= kOptionSlotCount) return 1;
  // Only the low 16 bits survive: 65537 is stored as 1 and 40000 as -25536.
  const auto word = static_cast<int16_t>(value);
  switch (slot) {
    case 20:
      // Slot 20 takes whole points but reads back in fixed point, so a value from GetOption must
      // be converted before it is written back.
      g_settings.DefaultArrowCurvature = api::IntToFixed(word);
      return 1;
    case 22:
      SelectBridgeByCode(word);
      return 1;
    default:
      break;
  }
  *SlotField(slot) = word;
  // A lock option reaches the engine only if it fits the current page: slot 14 on an IDEF1X page,
  // slot 12 on other pages. Otherwise the value is just stored.
  if ((slot == 12 && !OnIdef1xPage()) || (slot == 14 && OnIdef1xPage()))
    api::SetConnectorLocked(0, word);
  // The slot keeps the default for pages without a flag item of their own, and the current page
  // gets the value as its own item.
  if (slot == 19) SetPageFlag(CurrentPageOfDocument(), word);
  return 1;
}

}  // namespace method
