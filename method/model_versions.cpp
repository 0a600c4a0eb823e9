#include "method/model_versions.h"

#include <cstring>

#include "idef0/ports.h"
#include "idef0/idef0.h"
#include "idef1x/idef1x_seams.h"
#include "method/command_hooks.h"
#include "method/document_settings_exchange.h"
#include "method/method_scratch.h"
#include "method/method_settings.h"
#include "method/method_utilities.h"
#include "method/model_versions_internal.h"
#include "method/node_labels.h"
#include "method/style_record.h"
#include "shell/method_services.h"
#include "store/attribute_items.h"
#include "store/engine_interface.h"
#include "store/object_table.h"

namespace method {

namespace {

constexpr uint16_t kNewerDiagramId = 62491;
constexpr uint16_t kNewerMasterPageId = 62492;
constexpr uint16_t kNewerAttributesId = 62489;

constexpr uint32_t kMasterPageRecordSize = 6;
constexpr uint32_t kOldSettingsSize = 70;

constexpr store::AttributeTag kItemBoxNumbering = 63537;
constexpr store::AttributeTag kItemLabelTransfer = 63557;

// The newer-attributes message goes up once per load: the load check shows
// it, the attribute conversion of the same load does not again.
bool g_newerAttributesShown = false;

void RefuseWith(uint16_t id) {
  MethodSettings& s = GetMethodSettings();
  s.LoadedMethodVersion = 0;
  s.LoadedWorkflowVersion = 0;
  s.MasterPageFormatVersion = 0;
  s.LoadedSettingsVersion = 0;
  api::ShowErrorBox(api::GetStringResource(id));
}

// 36 to 38 and 5 to 7 (the numbering styles of older releases) become 0 to 2.
int16_t ConvertNumberingStyle(int16_t value) {
  if (value >= 36 && value <= 38) return static_cast<int16_t>(value - 36);
  if (value >= 5 && value <= 7) return static_cast<int16_t>(value - 5);
  return value;
}

// The label transfer characters of older releases, whose meaning of "("
// and ")" changed between attributes versions 19 and 20.
int16_t ConvertLabelTransfer(int16_t value, int16_t version) {
  if (value == '(') return version == 19 ? 1 : 0;
  if (value == ')') return version == 19 ? 0 : 1;
  if (value == '*') return 2;
  return value;
}

// The old settings item of attributes version 19, 35 words in the order
// the settings block had then.
void UnpackOldSettings(ObjectId diagram) {
  uint32_t length = 0;
  if (!store::GetAttributeItemSize(diagram, kItemOldSettings, &length) || length < kOldSettingsSize)
    return;  // too short to hold the layout: left as it is
  uint8_t bytes[kOldSettingsSize] = {};
  store::GetAttributeItem(diagram, kItemOldSettings, bytes, kOldSettingsSize);
  auto word = [&bytes](int i) {
    return static_cast<int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
  };
  MethodSettings& s = GetMethodSettings();
  SetOption(2, word(1));
  SetOption(0, word(2));
  SetOption(1, word(3));
  for (int i = 0; i < 12; ++i) s.LegacyTextSettings[i] = word(4 + i);
  SetOption(4, word(16));
  for (int i = 0; i < 4; ++i) s.LegacyLabelSettings[i] = word(17 + i);
  const int slots[] = {5, 6, 12, 13, 18, 11};
  for (int i = 0; i < 6; ++i) SetOption(slots[i], word(21 + i));
  SetOption(21, word(27));
  const int more[] = {9, 7, 8, 10};
  for (int i = 0; i < 4; ++i) SetOption(more[i], word(28 + i));
  s.NodePrefix[0] = static_cast<char>(bytes[64]);
  s.NodePrefix[1] = static_cast<char>(bytes[65]);
  s.CpnMenuPresent = word(33);
  SetOption(3, word(34));
  store::DeleteAttributeItem(diagram, kItemOldSettings);
}

}  // namespace

int16_t ReadWordItem(ObjectId object, store::AttributeTag tag, int16_t missing) {
  uint32_t length = 0;
  if (!store::GetAttributeItemSize(object, tag, &length) || length != 2) return missing;
  uint8_t bytes[2] = {};
  store::GetAttributeItem(object, tag, bytes, 2);
  return static_cast<int16_t>(bytes[0] | (bytes[1] << 8));
}

void WriteWordItem(ObjectId object, store::AttributeTag tag, int16_t value) {
  const uint8_t bytes[2] = {static_cast<uint8_t>(value & 0xFF),
                            static_cast<uint8_t>((value >> 8) & 0xFF)};
  store::SetAttributeItem(object, tag, bytes, 2);
}

void ConvertWordItem(ObjectId object, store::AttributeTag tag, int16_t (*convert)(int16_t, int16_t),
                     int16_t extra) {
  uint32_t length = 0;
  if (!store::GetAttributeItemSize(object, tag, &length) || length != 2) return;
  WriteWordItem(object, tag, convert(ReadWordItem(object, tag, 0), extra));
}

int16_t CheckModelVersions(win::HFILE, int16_t, int16_t load_type, ObjectId page) {
  MethodSettings& s = GetMethodSettings();
  const bool whole = load_type == 0;
  const ObjectId object = whole ? api::GetDiagramObject() : page;
  if (!whole && !store::IsPage(object)) return 1;
  if (whole) g_newerAttributesShown = false;

  int16_t methodVersion = 0;
  GetMethodVersion(object, &methodVersion);
  s.LoadedMethodVersion = methodVersion;
  s.LoadedWorkflowVersion = ReadWordItem(object, kItemWorkflowVersion, 0);
  if (s.LoadedMethodVersion > kCurrentMethodVersion ||
      s.LoadedWorkflowVersion > kCurrentWorkflowVersion) {
    RefuseWith(kNewerDiagramId);
    return 0;
  }
  if (whole || GetPageType(object) == kPageMaster) {
    idef0::ReadMasterPageFormatVersion(object);
    if (s.MasterPageFormatVersion > kCurrentMasterPageFormat) {
      RefuseWith(kNewerMasterPageId);
      return 0;
    }
    s.DocumentLoaded = 1;
  }

  if (!whole) {
    // A page brings no document settings of its own; its version items
    // would stand for the model it is read into.
    store::DeleteAttributeItem(object, kItemMasterPageRecord);
    store::DeleteAttributeItem(object, kItemMethodVersion);
    s.LoadedSettingsVersion = kCurrentSettingsVersion;
    idef0::RemapInsertedPage(object);
    return 1;
  }
  int16_t settingsVersion = 0;
  ReadStoredSettingsVersion(object, &settingsVersion);
  s.LoadedSettingsVersion = settingsVersion;
  if (settingsVersion > kCurrentSettingsVersion) {
    // Written by a newer release: the model is read, its attribute items
    // stay unconverted.
    api::ShowWarningBox(api::GetStringResource(kNewerAttributesId));
    g_newerAttributesShown = true;
  }
  s.DocumentLoaded = 1;
  if (!GetMethodScratch().OpenInProgress) FinishOpen();
  return 1;
}

int16_t StampModelVersions(win::HFILE, int16_t kind) {
  if (kind != 0) {
    const ObjectId page = api::GetCurrentPage();
    if (!store::IsPage(page)) return 1;
    SetMethodVersion(page);
    WriteWordItem(page, kItemWorkflowVersion, kCurrentWorkflowVersion);
    const int16_t type = GetPageType(page);
    if (type == kPageMaster) {
      const uint8_t record[kMasterPageRecordSize] = {0, 0, 0, 0, kCurrentMasterPageFormat, 0};
      store::SetAttributeItem(page, kItemMasterPageRecord, record, kMasterPageRecordSize);
    }
    idef0::SaveGlossaryItem(page);
    if (type == kPageIdef1x) idef1x::StampPageTargetDatabase(page);
    return 1;
  }
  const ObjectId diagram = api::GetDiagramObject();
  idef0::SaveDocumentSettings();
  idef1x::SaveArrowheadDefaults();
  idef0::SaveCostSettings();
  idef0::SaveGlossaryItem(0);
  SetMethodVersion(diagram);
  WriteWordItem(diagram, kItemWorkflowVersion, kCurrentWorkflowVersion);
  SaveStyleToDocument(diagram);
  return 1;
}

namespace {
constexpr store::AttributeTag kItemSettingsVersion = 63536;
}  // namespace

void ConvertDiagramAttributes() {
  MethodSettings& s = GetMethodSettings();
  const int16_t version = s.LoadedSettingsVersion;
  if (version > kCurrentSettingsVersion) {
    if (!g_newerAttributesShown) api::ShowWarningBox(api::GetStringResource(kNewerAttributesId));
    g_newerAttributesShown = true;
    return;
  }
  if (version != 19 && version != 20) return;
  const ObjectId diagram = api::GetDiagramObject();
  if (version == 19) UnpackOldSettings(diagram);

  ConvertWordItem(diagram, kItemBoxNumbering,
                  [](int16_t value, int16_t) { return ConvertNumberingStyle(value); }, version);
  SetOption(2, ConvertNumberingStyle(static_cast<int16_t>(GetOption(2))));
  ConvertWordItem(diagram, kItemLabelTransfer, ConvertLabelTransfer, version);
  SetOption(5, ConvertLabelTransfer(static_cast<int16_t>(GetOption(5)), version));
  // Tag 63545 is the sixth text setting; 63543 and 63555 are the style
  // words of the first text group and of the label group.
  if (s.LegacyTextSettings[5] != 0) s.LegacyTextSettings[5] = 1;
  s.LegacyTextSettings[3] = static_cast<int16_t>(s.LegacyTextSettings[3] * 2);
  s.LegacyLabelSettings[2] = static_cast<int16_t>(s.LegacyLabelSettings[2] * 2);
  s.LoadedSettingsVersion = kCurrentSettingsVersion;
  // The document's own version item goes up with it: the settings the open
  // loads next read that item too and would take the old version back.
  WriteWordItem(diagram, kItemSettingsVersion, kCurrentSettingsVersion);
}

int16_t AcceptSettingsVersion() {
  MethodSettings& settings = GetMethodSettings();
  if (settings.LoadedSettingsVersion < 19) return 0;
  settings.LoadedSettingsVersion = kCurrentSettingsVersion;
  return 1;
}

uint32_t ConvertOldDate(const char* text) {
  if (!text) return 0;
  uint32_t parts[3] = {};
  const char* p = text;
  for (int i = 0; i < 3; ++i) {
    if (*p < '0' || *p > '9') return 0;
    uint32_t value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
      value = value * 10 + static_cast<uint32_t>(*p - '0');
      if (value > 9999) return 0;  // far beyond any field; keeps the sum exact
    }
    parts[i] = value;
    if (i < 2) {
      if (*p != '/') return 0;
      ++p;
    }
  }
  if (*p != '\0') return 0;
  const uint32_t month = parts[0], day = parts[1], yy = parts[2];
  if (month < 1 || month > 12 || day < 1 || day > 31 || yy > 99) return 0;
  static const uint32_t kDaysBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  const uint32_t year = yy < 70 ? yy + 2000 : yy + 1900;
  // Unsigned all through: dates from 19 January 2038 (years 38 to 69) lie
  // beyond the signed 32-bit range; the last, 31 December 2069, still fits.
  uint32_t days = 365u * (year - 1970u) + (year - 1969u) / 4u + kDaysBefore[month - 1] + (day - 1);
  if (month > 2 && yy % 4 == 0) ++days;
  return days * 86400u + 18000u;
}

int16_t AssignMasterToEachPage(ObjectId page, ObjectId master) {
  shell::AssignMasterPage(page, master);
  return 1;
}

}  // namespace method
