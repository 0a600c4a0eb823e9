// The style record itself: its keys in "IDEF Attributes", its defaults, the
// copy stored with each diagram, its fonts, the accessors by attribute index
// and the dialog's display form.
#include "method/style_record.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "engine/font_table.h"
#include "method/method_settings.h"
#include "shell/method_services.h"
#include "store/attribute_items.h"
#include "store/engine_interface.h"

namespace method {

// ReadStyleSettings uses these two indexes as the defaults for absent font keys, so
// SetDefaultStyleFonts has to run before it for those defaults to be anything but 0.
int16_t SansFaceIndex = 0;
int16_t SerifFaceIndex = 0;

StyleRecord& CurrentStyle() {
  // Created zero-filled on the first call and shared by every caller. Resetting or loading assigns
  // into the same object, so references to it stay valid but see the new values.
  static StyleRecord record{};
  return record;
}

void ResetStyleRecord() {
  CurrentStyle() = StyleRecord{};
  SansFaceIndex = 0;
  SerifFaceIndex = 0;
}

namespace {

// One key of "IDEF Attributes": its string id, the field's offset and width
// in the record, and its default (a face default stands for the sans or
// serif index as it is when the settings are read).
enum class Face : uint8_t { None, Sans, Serif };
// One row drives three things: reading the key, writing it back, and reaching the field by
// attribute index.
struct StyleKey {
  uint16_t key;
  uint16_t offset;
  uint8_t width;  // 2 or 4 bytes
  int32_t fallback;
  Face face;
  // Matters only for 2-byte fields: a stored -1 comes back as -1 when set and as 65535 otherwise.
  bool signExtended;   // read back by index sign-extended
  bool roleThickness;  // has no attribute index
};

using KeyTable = std::array<StyleKey, kStyleKeyCount>;

// Fills the table row by row while handing out consecutive key ids. Row and key are counted
// separately because a key id can be skipped without using a row.
class KeyTableBuilder {
 public:
  explicit KeyTableBuilder(KeyTable* table) : table_(table) {}
  void Value(size_t offset, int32_t fallback, uint8_t width = 2, Face face = Face::None,
             bool signExtended = false, bool roleThickness = false) {
    (*table_)[static_cast<size_t>(n_)] = {static_cast<uint16_t>(kFirstStyleKey + key_),
                                          static_cast<uint16_t>(offset),
                                          width,
                                          fallback,
                                          face,
                                          signExtended,
                                          roleThickness};
    // The row index is not checked against the table size, so a new row also needs a larger
    // kStyleKeyCount.
    ++n_;
    ++key_;
  }
  // Font, size, style, justification, colour.
  void Text(size_t at, Face face, int32_t size, int32_t justification) {
    // The offsets follow the packed StyleText layout. They begin at 2 because the change mask at
    // offset 0 has no key.
    Value(at + 2, 0, 2, face);
    Value(at + 4, size);
    Value(at + 6, 1);
    Value(at + 8, justification);
    Value(at + 10, 0);
  }
  // Line type, thickness, line colour, fill pattern, fill colour.
  void Lines(size_t at, int32_t fill, bool inRole = false) {
    Value(at + 2, 1, 4);
    // Passing inRole marks this row so that AttributeKeys leaves it out, while the settings still
    // read and write it.
    Value(at + 6, 0, 4, Face::None, false, inRole);
    Value(at + 10, 0);
    Value(at + 12, fill, 4);
    Value(at + 16, 0);
  }
  // Leaves a gap in the key ids so that the keys after it keep their numbers.
  void SkipKey() { ++key_; }

 private:
  KeyTable* table_;
  int n_ = 0;
  int key_ = 0;
};

// The order of these calls fixes both the key ids and the attribute indexes. Inserting a row in
// the middle would renumber everything after it, so stored settings would land in other fields and
// the index lists in GetterCovers, SetterCovers and IsUncoveredBelow95 would no longer fit.
KeyTable BuildKeyTable() {
  KeyTable table{};
  KeyTableBuilder b(&table);
  b.Text(offsetof(StyleRecord, box.boxText), Face::Serif, 12, 1);
  b.Text(offsetof(StyleRecord, box.boxNumber), Face::Serif, 8, 0);
  b.Lines(offsetof(StyleRecord, box.decomposed), 0);
  b.Lines(offsetof(StyleRecord, box.leaf), 0);
  b.Value(offsetof(StyleRecord, box.width), 70);
  b.Value(offsetof(StyleRecord, box.height), 60);
  // The code's justification and position follow the side the role meets.
  constexpr int16_t kCodeJustification[4] = {0, 1, -1, 1};
  // An input's code is left-justified and sits to the right of its arrow end; an output's is
  // right-justified and sits to the left.
  constexpr int16_t kCodePosition[4] = {2, 1, 0, 3};
  for (size_t r = 0; r < 4; ++r) {
    // The roles are 54 bytes each from offset 74, so they start at 74, 128, 182 and 236.
    const size_t role = offsetof(StyleRecord, roles) + r * sizeof(StyleIcomRole);
    b.Text(role + offsetof(StyleIcomRole, code), Face::Sans, 10, kCodeJustification[r]);
    b.Value(role + offsetof(StyleIcomRole, position), kCodePosition[r]);
    b.Text(role + offsetof(StyleIcomRole, label), Face::Sans, 10, 0);
    b.Lines(role + offsetof(StyleIcomRole, lines), 1, true);
    b.Value(role + offsetof(StyleIcomRole, headWidth), 4);
    b.Value(role + offsetof(StyleIcomRole, headLength), 8);
    b.Value(role + offsetof(StyleIcomRole, standardHeads), 1, 2, Face::None, true);
  }
  const size_t arrows = offsetof(StyleRecord, arrows);
  b.Value(arrows + 2, 0, 2, Face::None, true);  // autospace
  b.Value(arrows + 4, 0);                       // bridges
  b.Value(arrows + 6, 1);                       // squiggles
  b.Value(arrows + 8, 1);                       // bullets
  b.Value(arrows + 10, 8);                      // curvature
  b.SkipKey();  // 61545 names no key
  b.Text(offsetof(StyleRecord, entityName), Face::Sans, 12, 0);
  b.Text(offsetof(StyleRecord, attributeText), Face::Sans, 12, 0);
  b.Lines(offsetof(StyleRecord, entityLines), 0);
  b.Text(offsetof(StyleRecord, relationshipName), Face::Sans, 12, 0);
  b.Lines(offsetof(StyleRecord, relationshipLines), 1);
  const size_t relation = offsetof(StyleRecord, relationshipOptions);
  b.Value(relation + 2, 0, 2, Face::None, true);  // autospace
  b.Value(relation + 4, 0);                       // bridges
  b.Value(relation + 6, 4);                       // curvature
  b.Text(offsetof(StyleRecord, label), Face::Sans, 10, 0);
  b.Text(offsetof(StyleRecord, simulation), Face::Sans, 10, 0);
  b.Text(offsetof(StyleRecord, display), Face::Sans, 10, 0);
  b.Text(offsetof(StyleRecord, nodeTree), Face::Sans, 10, 0);
  return table;
}

const KeyTable& Keys() {
  static const KeyTable table = BuildKeyTable();
  return table;
}

// The attribute indexes number the keys in table order without the four
// role thicknesses.
const std::array<const StyleKey*, kStyleAttributeCount>& AttributeKeys() {
  // Holds pointers into the static table behind Keys(), which lives as long as the program. The
  // 151 rows minus the four role thicknesses fill the 147 places exactly.
  static const std::array<const StyleKey*, kStyleAttributeCount> indexed = [] {
    std::array<const StyleKey*, kStyleAttributeCount> out{};
    size_t n = 0;
    for (const StyleKey& k : Keys())
      if (!k.roleThickness) out[n++] = &k;
    return out;
  }();
  return indexed;
}

uint8_t* Bytes(StyleRecord& record) { return reinterpret_cast<uint8_t*>(&record); }

// The fields are copied with memcpy because the record is packed to 2 bytes: the leaf line type,
// for instance, lies at offset 54, which is not a multiple of 4.
int32_t ReadField(const StyleKey& k, bool signExtend) {
  const uint8_t* at = Bytes(CurrentStyle()) + k.offset;
  if (k.width == 4) {
    uint32_t v = 0;
    std::memcpy(&v, at, 4);
    return static_cast<int32_t>(v);
  }
  uint16_t v = 0;
  std::memcpy(&v, at, 2);
  return signExtend ? static_cast<int16_t>(v) : static_cast<int32_t>(v);
}

// A 2-byte field keeps only the low 16 bits of the value, so -1 is stored as 0xFFFF.
void WriteField(const StyleKey& k, int32_t value) {
  uint8_t* at = Bytes(CurrentStyle()) + k.offset;
  if (k.width == 4) {
    const auto v = static_cast<uint32_t>(value);
    std::memcpy(at, &v, 4);
  } else {
    const auto v = static_cast<uint16_t>(value);
    std::memcpy(at, &v, 2);
  }
}

// The indexes below 95 that neither accessor covers: the box number and
// ICOM justifications and the box size.
bool IsUncoveredBelow95(int16_t index) {
  // Index 8 is the box number's justification, and 20 and 21 are the box width and height. The
  // other eight come in pairs, code then label justification, 18 apart from one role to the next.
  constexpr int16_t kUncovered[] = {8, 20, 21, 25, 31, 43, 49, 61, 67, 79, 85};
  return std::find(std::begin(kUncovered), std::end(kUncovered), index) != std::end(kUncovered);
}

bool GetterCovers(int16_t index) {
  // Index 3, the box text justification, can be set but not read.
  if (index >= 0 && index <= 94) return index != 3 && !IsUncoveredBelow95(index);
  // These are the relationship name's font (114), the relationship autospace (124) and the node
  // tree's font, size, style and colour (142, 143, 144, 146).
  return index == 114 || index == 124 || index == 142 || index == 143 || index == 144 || index == 146;
}

bool SetterCovers(int16_t index) {
  if (index >= 0 && index <= 94) return !IsUncoveredBelow95(index);
  return index == 124;
}

// The three fonts of the document settings block that older models kept
// their style in: box text, box number, arrow label.
int16_t& SettingsBoxTextFont() { return GetMethodSettings().LegacyTextSettings[1]; }
int16_t& SettingsBoxNumberFont() { return GetMethodSettings().LegacyTextSettings[7]; }
int16_t& SettingsLabelFont() { return GetMethodSettings().LegacyLabelSettings[0]; }

}  // namespace

// ---- settings ----

void ReadStyleSettings() {
  // Touches only fields that have a key; change masks and the apply fields at the head of the
  // record keep their values.
  for (const StyleKey& k : Keys()) {
    int32_t fallback = k.fallback;
    // The face indexes are looked up now rather than when the table is built, since the static
    // table may be older than the last font lookup.
    if (k.face == Face::Sans) fallback = SansFaceIndex;
    if (k.face == Face::Serif) fallback = SerifFaceIndex;
    if (k.width == 4)
      WriteField(k, static_cast<int32_t>(
                        shell::FetchSettingLong(kSectionIdefAttributes, k.key, static_cast<uint32_t>(fallback))));
    else
      WriteField(k, shell::FetchSettingInt(kSectionIdefAttributes, k.key, static_cast<int16_t>(fallback)));
  }
  // This field has no key, so the loop above would leave an old value in it.
  for (StyleIcomRole& role : CurrentStyle().roles) role.mixedAllowed = 0;
}

void WriteStyleSettings() {
  for (const StyleKey& k : Keys()) {
    // The sign flag of the row does not matter here, because a 2-byte value is narrowed back to
    // int16_t before it is stored.
    const int32_t value = ReadField(k, true);
    if (k.width == 4)
      shell::StoreSettingLong(static_cast<uint32_t>(value), kSectionIdefAttributes, k.key);
    else
      shell::StoreSettingInt(static_cast<int16_t>(value), kSectionIdefAttributes, k.key);
  }
}

// ---- fonts ----

void SetDefaultStyleFonts() {
  // A negative result from the lookup becomes index 0, so the record never receives a negative
  // font.
  SansFaceIndex = std::max<int16_t>(engine::FindFont("Arial"), 0);
  SerifFaceIndex = std::max<int16_t>(engine::FindFont("Times New Roman"), 0);
  StyleRecord& s = CurrentStyle();
  s.box.boxText.font = SerifFaceIndex;
  s.box.boxNumber.font = SerifFaceIndex;
  for (StyleIcomRole& role : s.roles) {
    role.code.font = SansFaceIndex;
    role.label.font = SansFaceIndex;
  }
  s.entityName.font = SansFaceIndex;
  s.attributeText.font = SansFaceIndex;
  s.relationshipName.font = SansFaceIndex;
  s.label.font = SansFaceIndex;
  // Unlike the record, the document settings get the sans face for box text and box number too.
  SettingsBoxTextFont() = SansFaceIndex;
  SettingsBoxNumberFont() = SansFaceIndex;
  SettingsLabelFont() = SansFaceIndex;
}

// Expects a font index from the model being loaded. The result is an index in the current font
// table, so mapping it a second time could change it again.
int16_t MapStyleFont(int16_t font) {
  int16_t mapped = 0;
  if (api::RemapFontIndex(font, &mapped)) return mapped;
  // Without a font table there is no default row; the first stands in.
  return std::max<int16_t>(api::GetFontNameForStock(nullptr, 0, 0), 0);
}

namespace {

void MapSettingsFonts() {
  SettingsBoxTextFont() = MapStyleFont(SettingsBoxTextFont());
  SettingsLabelFont() = MapStyleFont(SettingsLabelFont());
  SettingsBoxNumberFont() = MapStyleFont(SettingsBoxNumberFont());
}

}  // namespace

// Maps all 17 text groups in place, and the three document settings fonts with them.
// StyleFromDocumentSettings maps those same three, so running both for one load would send them
// through the map twice.
void RemapStyleFonts() {
  StyleRecord& s = CurrentStyle();
  for (StyleText* t : {&s.box.boxText, &s.box.boxNumber, &s.roles[0].code, &s.roles[0].label, &s.roles[1].code,
                       &s.roles[1].label, &s.roles[2].code, &s.roles[2].label, &s.roles[3].code,
                       &s.roles[3].label, &s.entityName, &s.attributeText, &s.relationshipName, &s.label,
                       &s.display, &s.simulation, &s.nodeTree})
    t->font = MapStyleFont(t->font);
  MapSettingsFonts();
}

void StyleFromDocumentSettings() {
  // Has to come first, because the fonts copied into the record below are taken from these
  // settings already mapped.
  MapSettingsFonts();
  const MethodSettings& m = GetMethodSettings();
  const int16_t* text = m.LegacyTextSettings;    // tags 63540-63551
  const int16_t* label = m.LegacyLabelSettings;  // tags 63553-63556
  // Only part of the record is overwritten. Colours, line groups, code positions and arrow head
  // sizes keep whatever the current record holds.
  StyleRecord& s = CurrentStyle();
  // Leaves the justification to the caller: box text takes its own from the settings, while entity
  // names and attributes are set to left.
  auto fromBoxText = [&](StyleText& t) {
    t.font = text[1];
    t.size = text[2];
    t.style = text[3];
  };
  auto fromLabel = [&](StyleText& t, int16_t justification) {
    t.font = label[0];
    t.size = label[1];
    t.style = label[2];
    t.justification = justification;
  };
  fromBoxText(s.box.boxText);
  s.box.boxText.justification = text[4];
  s.box.boxNumber.font = text[7];
  s.box.boxNumber.size = text[8];
  s.box.width = m.BoxWidth;
  s.box.height = m.BoxHeight;
  // The same four values serve as defaults in BuildKeyTable; change both together.
  constexpr int16_t kCodeJustification[4] = {0, 1, -1, 1};
  for (int r = 0; r < 4; ++r) {
    fromLabel(s.roles[r].code, kCodeJustification[r]);
    fromLabel(s.roles[r].label, 0);
  }
  s.arrows.autospace = m.ArrowAutospace;
  const uint32_t curvature = static_cast<uint32_t>(m.DefaultArrowCurvature) & 0x7FFFFFFFu;
  // Drops the top bit and rounds a value with 15 fraction bits to whole points: 0x40000 gives 8,
  // and 0x44000, which is 8.5, gives 9.
  s.arrows.curvature = static_cast<int16_t>((curvature + 0x4000u) >> 15);
  fromBoxText(s.entityName);
  s.entityName.justification = 0;
  fromBoxText(s.attributeText);
  s.attributeText.justification = 0;
  fromLabel(s.relationshipName, 0);
  fromLabel(s.label, 0);
  s.display.font = text[7];
  s.display.size = text[8];
  for (StyleText* t : {&s.simulation, &s.nodeTree}) {
    t->font = label[0];
    t->size = label[1];
  }
}

// ---- the copy stored with the diagram ----

void SaveStyleToDocument(store::ObjectId diagram) {
  store::SetAttributeItem(diagram, kItemStyleRecord, &CurrentStyle(), kStyleRecordSize);
}

void LoadStyleFromDocument(store::ObjectId diagram) {
  uint32_t length = 0;
  if (!store::GetAttributeItemSize(diagram, kItemStyleRecord, &length)) return;
  // Only a whole record is taken: a shorter item would leave the rest of
  // the current record from another model, a longer one is not ours.
  if (length == kStyleRecordSize) {
    // Reading into a local copy keeps the current record intact if the read fails.
    StyleRecord loaded{};
    if (store::GetAttributeItem(diagram, kItemStyleRecord, &loaded, kStyleRecordSize)) CurrentStyle() = loaded;
  }
  // The item goes even when its length was wrong or the read failed, so the diagram carries none
  // until the style is saved again.
  store::DeleteAttributeItem(diagram, kItemStyleRecord);
}

// ---- fields by attribute index ----

int32_t GetStyleAttribute(int16_t index) {
  // The check also keeps negative and too large indexes away from the table lookup below. Index 8
  // gives 0 whatever the field holds.
  if (!GetterCovers(index)) return 0;
  const StyleKey& k = *AttributeKeys()[static_cast<size_t>(index)];
  return ReadField(k, k.signExtended);
}

// Covers fewer indexes than the getter: 114, for example, can be read, but setting it changes
// nothing.
void SetStyleAttribute(int16_t index, int32_t value) {
  if (!SetterCovers(index)) return;
  WriteField(*AttributeKeys()[static_cast<size_t>(index)], value);
}

// Groups 0 and 1 are the box text and number, 2 to 5 the role codes, 6 to 9 the role labels and 10
// to 13 the remaining names. Another number leaves the text settings unchanged.
void SelectStyleTextFont(int16_t group) {
  const StyleRecord& s = CurrentStyle();
  const StyleText* text = nullptr;
  // Only box text passes on the justification in the record. Box numbers are always
  // right-justified here and the other groups left.
  int16_t justification = 0;
  if (group == 0) {
    text = &s.box.boxText;
    justification = s.box.boxText.justification;
  } else if (group == 1) {
    text = &s.box.boxNumber;
    justification = -1;
  } else if (group >= 2 && group <= 5) {
    text = &s.roles[group - 2].code;
  } else if (group >= 6 && group <= 9) {
    text = &s.roles[group - 6].label;
  } else if (group == 10) {
    text = &s.label;
  } else if (group == 11) {
    text = &s.attributeText;
  } else if (group == 12) {
    text = &s.entityName;
  } else if (group == 13) {
    text = &s.relationshipName;
  } else {
    return;
  }
  // The font goes in the low 16 bits and the size in the high 16, so font 3 at 12 points gives
  // 0x000C0003. The casts to uint16_t stop a negative font from spreading its sign bits over the
  // size.
  const uint32_t fontAndSize =
      static_cast<uint16_t>(text->font) | static_cast<uint32_t>(static_cast<uint16_t>(text->size)) << 16;
  api::SetTextSettings(fontAndSize, text->style, justification, 1);
}

// ---- change masks and the display form ----

void ClearStyleChangeFlags(StyleRecord* r) {
  r->box.mask = 0;
  for (StyleText* t : {&r->box.boxText, &r->box.boxNumber, &r->entityName, &r->attributeText,
                       &r->relationshipName, &r->label, &r->simulation, &r->display, &r->nodeTree})
    t->mask = 0;
  for (StyleLines* l : {&r->box.decomposed, &r->box.leaf, &r->entityLines, &r->relationshipLines}) l->mask = 0;
  for (StyleIcomRole& role : r->roles) {
    role.mask = 0;
    role.code.mask = 0;
    role.label.mask = 0;
    role.lines.mask = 0;
  }
  r->arrows.mask = 0;
  r->relationshipOptions.mask = 0;
}

namespace {

// The fields whose display form differs: every converted text style, and
// every thickness.
template <typename TextFn, typename LinesFn>
void ForEachConvertedField(StyleRecord* r, TextFn text, LinesFn lines) {
  for (StyleText* t : {&r->box.boxText, &r->box.boxNumber, &r->entityName, &r->attributeText,
                       &r->relationshipName, &r->label, &r->simulation, &r->display, &r->nodeTree})
    text(t);
  // Both conversions go through this one list, so a field added here is converted in both
  // directions.
  for (StyleIcomRole& role : r->roles) {
    text(&role.code);
    text(&role.label);
    lines(&role.lines);
  }
  for (StyleLines* l : {&r->box.decomposed, &r->box.leaf, &r->entityLines, &r->relationshipLines}) lines(l);
}

}  // namespace

// Run this once per copy: a second pass would read list positions as styles, turning bold from 2
// to 1 and then to 0.
void StyleToDisplayForm(StyleRecord* r) {
  ForEachConvertedField(
      r,
      [](StyleText* t) { t->style = t->style == 2 ? 1 : t->style == 4 ? 2 : t->style == 6 ? 3 : 0; },
      [](StyleLines* l) { l->thickness = l->thickness == 0 ? 0x4000u : l->thickness << 15; });
  // The justification list reads Right, Center, Left.
  int16_t& j = r->box.boxText.justification;
  j = j == 0 ? 2 : j == 1 ? 1 : 0;
}

// Undoes StyleToDisplayForm and expects a record in that form. Fractions of a point are dropped,
// so a thickness of 0xC000, or 1.5 points, comes back as 1.
void StyleToRecordForm(StyleRecord* r) {
  ForEachConvertedField(
      r,
      [](StyleText* t) { t->style = t->style == 1 ? 2 : t->style == 2 ? 4 : t->style == 3 ? 6 : 1; },
      [](StyleLines* l) { l->thickness >>= 15; });
  int16_t& j = r->box.boxText.justification;
  // List position 0 is right (-1), 1 is centre and anything else is left (0).
  j = j == 0 ? -1 : j == 1 ? 1 : 0;
}

}  // namespace method
