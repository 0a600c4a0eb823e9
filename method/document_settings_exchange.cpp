/*
 * Carries the method settings between their fields in memory and attribute items on the diagram
 * object. One table gives the tag, address and byte size of each setting, and
 * ExchangeDocumentSettings passes its rows to a callback, so reading and writing share the same
 * tags and sizes. The write and read callbacks each handle one row, and a callback returning 0
 * ends the pass. The stored version can also be read alone, from an object the caller names,
 * without changing the settings.
 */
#include "method/page_modes.h"
#include "method/document_settings_exchange.h"

#include <cstring>

#include "method/method_settings.h"
#include "store/engine_interface.h"

namespace method {

namespace {

constexpr uint16_t kSettingsVersionTag = 63536;
constexpr uint16_t kMethodologyTag = 63563;

struct SettingRow {
  uint16_t tag;
  void* field;
  uint32_t size;
};

// The exchange order is the order older documents were written in; the
// tags are not sorted and 63569 and 63602 are not among them.
void FillRows(SettingRow* rows) {
  MethodSettings& s = GetMethodSettings();
  int n = 0;
  // Nothing checks n against the array, so kDocumentSettingCount must equal the 63 rows added
  // here: change both together. The rows hold addresses of the live fields, so a reading callback
  // changes the settings at once.
  auto add = [&](uint16_t tag, void* field, uint32_t size) { rows[n++] = {tag, field, size}; };
  add(63536, &s.LoadedSettingsVersion, 2);
  add(63537, &s.BoxNumbering, 2);
  add(63538, &s.BoxWidth, 2);
  add(63539, &s.BoxHeight, 2);
  // Twelve tags in a row, 63540 to 63551, ending just before the tag of MaxNumber.
  for (uint16_t i = 0; i < 12; ++i) add(static_cast<uint16_t>(63540 + i), &s.LegacyTextSettings[i], 2);
  add(63552, &s.MaxNumber, 2);
  for (uint16_t i = 0; i < 4; ++i) add(static_cast<uint16_t>(63553 + i), &s.LegacyLabelSettings[i], 2);
  add(63557, &s.LabelXfer, 2);
  add(63558, &s.UserSelectPnt, 2);
  add(63559, &s.LockFlag, 2);
  add(63560, &s.RouteConns, 2);
  add(63561, &s.ArrowAutospace, 2);
  add(63562, &s.ArrowGrammar, 2);
  add(kMethodologyTag, &s.Methodology, 2);
  add(63564, &s.MaintainTxtLinks, 2);
  add(63565, &s.ShowBullet, 2);
  add(63566, &s.Squiggle, 2);
  add(63567, &s.UseBoxText, 2);
  add(63568, s.NodePrefix, 2);
  add(63570, &s.Sortpage, 2);
  add(63571, &s.DefaultArrowCurvature, 4);
  add(63572, &s.NextEntityNumber, 4);
  add(63573, &s.NextAttributeNumber, 4);
  add(64832, &s.Dre, 2);
  add(63584, &s.FldDelimiter, 2);
  add(63585, &s.RecDelimiter, 2);
  add(63586, &s.FldSingleSpace, 2);
  add(63587, &s.RecDoubleSpace, 2);
  add(63601, &s.UseGlossaryDef, 2);
  add(63588, &s.DicExpTypes, 2);
  add(63589, &s.DicExpRecords, 2);
  add(63590, &s.DicExpContent, 2);
  add(63591, &s.DicExpFormat, 2);
  add(63592, &s.DicExpQuotedFld, 2);
  add(63593, &s.DicExpUseBrackets, 2);
  add(63594, &s.Drawboxes, 2);
  add(63595, &s.UseCTxtAttr, 2);
  add(63596, &s.TreeForm, 2);
  add(63597, &s.LockIdef1xArrows, 2);
  add(63598, &s.RouteIdef1xArrows, 2);
  // This field and the next are variables outside MethodSettings, but are exchanged like the
  // others.
  add(63599, &ShowEntityNumbering, 2);
  add(63600, &AllowEntitySizing, 2);
  add(63603, &s.GraphicPositionExt, 2);
  add(63604, &s.GenerateDropTables, 2);
  add(63605, &s.GeneratePrimaryKeys, 2);
  add(63606, &s.GenerateForeignKeys, 2);
  add(63607, &s.GenerateMetaRels, 2);
  add(63608, &s.MigrateForeignKeys, 2);
  add(53254, &s.AbcDurations, 2);
}

}  // namespace

int16_t ExchangeDocumentSettings(DocumentSettingCallback callback) {
  SettingRow rows[kDocumentSettingCount];
  FillRows(rows);
  for (const SettingRow& row : rows)
    if (callback(row.tag, row.field, row.size, 0) == 0) return 0;
  return 1;
}

int16_t WriteDocumentSettingItem(uint16_t tag, void* field, uint32_t size, int32_t) {
  return store::SetAttributeItem(api::GetDiagramObject(), tag, field, size) ? 1 : 0;
}

int16_t ReadDocumentSettingItem(uint16_t tag, void* field, uint32_t size, int32_t) {
  const ObjectId diagram = api::GetDiagramObject();
  uint32_t length = 0;
  // An item of another length than its field is not this setting as we
  // know it; copying it would run past a 2- or 4-byte field.
  if (!store::GetAttributeItemSize(diagram, tag, &length) || length != size) return 1;
  store::GetAttributeItem(diagram, tag, field, size);
  if (tag == kMethodologyTag) {
    auto* methodology = static_cast<int16_t*>(field);
    *methodology = NormalizeMethodology(*methodology);
  }
  return 1;
}

// The result is 1 in every case. Without a 2-byte version item, a loaded method version of 19
// gives 19 and any other gives 0, so 0 can mean that no version was stored.
int16_t ReadStoredSettingsVersion(store::ObjectId object, int16_t* version) {
  uint32_t length = 0;
  int16_t stored = 0;
  if (store::GetAttributeItemSize(object, kSettingsVersionTag, &length) && length == sizeof stored &&
      store::GetAttributeItem(object, kSettingsVersionTag, &stored, sizeof stored)) {
    *version = stored;
    return 1;
  }
  *version = GetMethodSettings().LoadedMethodVersion == 19 ? 19 : 0;
  return 1;
}

}  // namespace method
