/*
 * Keeps cost, duration and frequency data on activity boxes, sums it up the page hierarchy and
 * shows it in a label on each box. Box data lives in attribute items read and written by the
 * getters and setters; the settings live in one shared record that LoadCostSettings fills from the
 * diagram and SaveCostSettings writes back. A roll-up works from the bottom: RollUp brings the
 * child boxes up to date, adds those that count in a ChildSums, stores the result on the parent
 * and refreshes its label. Precision, scope and frequency settings steer both sums and labels, so
 * they must be loaded before either runs.
 */
#include "idef0/activity_costing.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <set>
#include <system_error>
#include <vector>

#include "idef0/command_guards.h"
#include "idef0/page_setup.h"
#include "method/method_codes.h"
#include "method/method_settings.h"
#include "method/method_utilities.h"
#include "method/node_labels.h"
#include "method/object_hooks.h"
#include "method/style_record.h"
#include "store/attribute_items.h"
#include "store/engine_interface.h"
#include "store/memory_blocks.h"
#include "store/object_table.h"
#include "store/object_tree.h"
#include "shell/string_loader.h"

namespace idef0 {

using store::FixedCoord;
using store::ObjectId;

namespace {

constexpr int32_t kActivityBoxCode = 101;
constexpr int16_t kSpreadsheetOption = 47;
// String resource used as the list of cost centres when the diagram has no names item of its own.
constexpr uint16_t kPrimaryCentreName = 62729;
constexpr char kCentreSeparator = '\r';
constexpr int16_t kMaxPrecision = 15;
// Exact length of the settings item. ReadExactItem refuses other lengths, so raising this makes
// items saved with 28 bytes count as absent.
constexpr uint32_t kSettingsSize = 28;
constexpr uint32_t kDurationSize = 12;
constexpr uint32_t kFlagsSize = 4;

// Flag bits of item 63530.
constexpr int32_t kValueAddedBit = 1;
constexpr int32_t kNonValueAddedBit = 2;
constexpr int32_t kComputeBit = 4;
constexpr int32_t kDoNotComputeBit = 8;
// The two choices carry the same numbers as their flag bits, but callers get a choice, not a mask:
// the getter returns exactly one of them even when neither or both bits are set.
constexpr int32_t kComputeFromDecompositions = 4;
constexpr int32_t kDoNotCompute = 8;

// Label display modes.
constexpr int16_t kShowNothing = 0;
constexpr int16_t kShowCosts = 1;
constexpr int16_t kShowDurations = 2;
constexpr int16_t kShowFrequency = 3;

// Label object flag 2 keeps the user from moving it.
constexpr uint32_t kLabelFixedFlag = store::ObjectFlag::MASK;

// Read directly by formatting, sums and labels, so a change takes effect at the next computation;
// texts already stored on boxes keep their old precision until they are written again.
CostSettings g_settings = kDefaultCostSettings;

// The two Align commands of each label position: vertical, then horizontal.
struct LabelPlacement {
  int16_t vertical;
  int16_t horizontal;
};
// Indexed by labelPosition. UpdateCostLabel lets through 0 to 4 and uses row 0 for other values,
// so a new row also needs that bound raised.
constexpr LabelPlacement kPlacements[] = {
    {150, 143},  // Inside Lower Left: bottom to bottom, left to left
    {148, 143},  // Outside Lower Left: top to bottom, left to left
    {148, 146},  // Outside Lower Right: top to bottom, right to right
    {149, 143},  // Outside Upper Left: bottom to top, left to left
    {149, 146},  // Outside Upper Right: bottom to top, right to right
};

// ---- bytes of the items (little-endian, field by field) ----

int16_t ReadInt16(const uint8_t* p) { return static_cast<int16_t>(p[0] | (p[1] << 8)); }

int32_t ReadInt32(const uint8_t* p) {
  // Each byte is widened to unsigned before its shift; shifting a byte of 0x80 or more by 24 as a
  // signed int would run into the sign bit.
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                              (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24));
}

void WriteInt16(uint8_t* p, int16_t v) {
  // Going through unsigned makes the shift well defined for negative values: -2 is stored as FE FF
  // and reads back as -2.
  const auto u = static_cast<uint16_t>(v);
  p[0] = static_cast<uint8_t>(u & 0xFF);
  p[1] = static_cast<uint8_t>(u >> 8);
}

void WriteInt32(uint8_t* p, int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>((u >> (8 * i)) & 0xFF);
}

// The item's bytes when it has exactly that length; a shorter or longer
// item is not of this layout and counts as absent.
bool ReadExactItem(ObjectId object, store::AttributeTag tag, uint8_t* buffer, uint32_t size) {
  // The length is asked for first, so the fixed buffer is filled only by an item that fits it
  // exactly.
  uint32_t length = 0;
  if (object == 0 || !store::GetAttributeItemSize(object, tag, &length) || length != size) return false;
  return store::GetAttributeItem(object, tag, buffer, size) != 0;
}

// A zero-terminated text item; the text stops at the first zero or at the
// item's end, whichever comes first.
bool ReadTextItem(ObjectId object, store::AttributeTag tag, std::string* text) {
  uint32_t length = 0;
  // A missing item returns false and leaves the caller's text alone, while an item of length 0
  // succeeds with an empty text. GetCostCentreNames and GetActivityFrequency rely on this
  // difference to choose their defaults.
  if (object == 0 || !store::GetAttributeItemSize(object, tag, &length)) return false;
  std::string bytes(length, '\0');
  if (length && !store::GetAttributeItem(object, tag, bytes.data(), length)) return false;
  bytes.resize(std::strlen(bytes.c_str()));
  *text = std::move(bytes);
  return true;
}

void WriteTextItem(ObjectId object, store::AttributeTag tag, const char* text) {
  const char* t = text ? text : "";
  // The terminator is stored with the text, so an empty or null text still makes an item of one
  // byte and is not taken for a missing one.
  store::SetAttributeItem(object, tag, t, static_cast<uint32_t>(std::strlen(t) + 1));
}

int32_t ReadFlags(ObjectId box) {
  uint8_t b[kFlagsSize] = {};
  // An absent item reads as no flags, which the getters turn into value added and compute from
  // decompositions.
  return ReadExactItem(box, kItemActivityCostFlags, b, kFlagsSize) ? ReadInt32(b) : 0;
}

void WriteFlags(ObjectId box, int32_t flags) {
  uint8_t b[kFlagsSize] = {};
  WriteInt32(b, flags);
  store::SetAttributeItem(box, kItemActivityCostFlags, b, kFlagsSize);
}

// ---- numbers ----

int16_t ClampPrecision(int32_t precision) {
  return static_cast<int16_t>(std::clamp<int32_t>(precision, 0, kMaxPrecision));
}

// The fixed-point text of the value, however many digits it needs (a
// value of 1e300 has 300 before the point), in the C locale's form.
std::string FormatFixed(double value, int32_t precision) {
  // When the text does not fit, the buffer doubles and the whole number is written again. With two
  // decimals 1e300 fails at 64, 128 and 256 characters and fits in 512.
  std::string out(64, '\0');
  for (;;) {
    const auto r = std::to_chars(out.data(), out.data() + out.size(), value, std::chars_format::fixed,
                                 ClampPrecision(precision));
    if (r.ec == std::errc()) {
      out.resize(static_cast<size_t>(r.ptr - out.data()));
      return out;
    }
    out.resize(out.size() * 2);
  }
}

// A decimal number at the start of the text after leading blanks, commas
// ignored; 0 when there is none or it is not finite.
double ParseNumberText(const char* text) {
  // Examples: "1,234.5" gives 1234.5, "12 h" gives 12 because text after the number is ignored,
  // and "abc" or a null pointer gives 0.
  if (!text) return 0.0;
  std::string digits;
  for (const char* p = text; *p; ++p)
    if (*p != ',') digits.push_back(*p);
  size_t start = 0;
  while (start < digits.size() && (digits[start] == ' ' || digits[start] == '\t')) ++start;
  // std::from_chars accepts a minus sign but no plus sign, so a leading plus is stepped over here.
  if (start < digits.size() && digits[start] == '+') ++start;
  double value = 0.0;
  const auto r = std::from_chars(digits.data() + start, digits.data() + digits.size(), value,
                                 std::chars_format::general);
  // from_chars also reads "inf" and "nan"; both are turned into 0 here so that one such text
  // cannot spoil a whole sum.
  if (r.ec != std::errc() || !std::isfinite(value)) return 0.0;
  return value;
}

// A box without a frequency item gives "1.0" and so multiplies by 1; a stored text without a
// number gives 0 and takes the box's values out of multiplied sums.
double FrequencyOf(ObjectId box) { return ParseNumberText(GetActivityFrequency(box).c_str()); }

// ---- the hierarchy ----

ObjectId ChildPageOf(ObjectId box) {
  const ObjectId page = method::GetChildPage(box);
  return store::IsPage(page) ? page : 0;
}

std::vector<ObjectId> PageActivityBoxes(ObjectId page) {
  std::vector<ObjectId> boxes;
  int32_t count = 0;
  ObjectId* ids = nullptr;
  // The ids are copied and the engine's buffer released before returning, so the recursion in
  // RollUp holds no engine memory. The buffer is also freed when the call fails but has set it.
  if (page && method::ListPageObjectsByKind(page, kActivityBoxCode, &count, &ids) && ids) {
    boxes.assign(ids, ids + count);
  }
  if (ids) store::FreeFarBuffer(ids);
  return boxes;
}

int32_t CentreCount() {
  std::string names;
  // Without a diagram the names stay empty and the count is 0.
  GetCostCentreNames(&names);
  return CountCostCentres(names);
}

bool ComputesFromDecompositions(ObjectId box) {
  return GetComputeFromDecompositions(box) == kComputeFromDecompositions;
}

// A child enters its parent's sums when it is itself a computed
// decomposition, or when its class is in the display scope.
bool ChildCounts(ObjectId child) {
  if (ChildPageOf(child) && ComputesFromDecompositions(child)) return true;
  // The class is 1 or 2 and displayScope is a mask of the same values: scope 2 takes in class 2
  // alone, scope 3 takes in both.
  return (GetValueAddedClass(child) & g_settings.displayScope) != 0;
}

// The sums of the counted children: value i of each (times its frequency
// with the multiplier in use) onto sum i, every step formatted with the
// cost precision as the stored texts are; durations in seconds.
struct ChildSums {
  std::vector<std::string> values;
  double seconds = 0.0;

  // A negative count becomes 0 here, since casting it to size_t would ask for a huge vector.
  explicit ChildSums(int32_t centres) : values(static_cast<size_t>(std::max<int32_t>(centres, 0)), "0") {}

  void Add(ObjectId child) {
    const method::StringList list = GetCostValues(child);
    const bool multiply = g_settings.useFrequency != 0;
    const double frequency = multiply ? FrequencyOf(child) : 1.0;
    // Centre i is matched by position alone; a null list or missing item adds 0. With precision 2
    // and the multiplier on, "1.25" at frequency 3 becomes "3.75", and a running sum of "10.00"
    // becomes "13.75".
    for (size_t i = 0; i < values.size(); ++i) {
      double value = ParseCostValue(list, static_cast<int32_t>(i));
      if (multiply) value = ParseNumberText(FormatCostValue(value * frequency).c_str());
      // Rounding at every step can differ from rounding once: at precision 0, two children of 1.4
      // give "1" and then "2", where 2.8 rounded at the end would give "3".
      values[i] = FormatCostValue(ParseNumberText(values[i].c_str()) + value);
    }
    if (list) method::FreeStringList(list);
    ActivityDuration d{};
    GetActivityDuration(child, &d);
    // Seconds are added unrounded; the frequency is 1 here when the multiplier is off.
    seconds += d.seconds * frequency;
  }
};

// The roll-up of one box. A page is entered once per run: a damaged file
// can make a page its own ancestor.
void RollUp(ObjectId box, bool recurse, std::set<ObjectId>* visited) {
  const ObjectId page = ChildPageOf(box);
  const std::vector<ObjectId> children = PageActivityBoxes(page);
  // Inserting the page decides who enters it: a second arrival in the same run gets false and does
  // not descend, though it still sums the values stored on the children.
  const bool descend = recurse && page && visited->insert(page).second;
  if (!children.empty() && !ComputesFromDecompositions(box)) {
    // The box keeps its own values, but the boxes below it are still
    // brought up to date.
    if (descend)
      for (ObjectId child : children) RollUp(child, true, visited);
    return;
  }
  ChildSums sums(CentreCount());
  for (ObjectId child : children) {
    // The child goes first because Add reads the values stored on it; the other order would sum
    // the results of the previous run.
    if (descend) RollUp(child, true, visited);
    if (ChildCounts(child)) sums.Add(child);
  }
  // A box without children keeps its own values and only has its label refreshed. Writing the sums
  // here would replace its entered costs by zeros.
  if (!children.empty()) {
    const method::StringList list = method::CreateStringList();
    if (list) {
      // The new list has one entry per cost centre and replaces the box's old list as a whole.
      for (const std::string& v : sums.values) method::AppendStringListItem(list, v.c_str());
      SetCostValues(box, list);
      method::FreeStringList(list);
    }
    ActivityDuration d{};
    // The stored duration is read first so that the box keeps its own time unit while the seconds
    // are replaced.
    GetActivityDuration(box, &d);
    d.seconds = sums.seconds;
    SetActivityDuration(box, d);
  }
  UpdateCostLabel(box);
}

// ---- labels ----

ObjectId FindCostLabel(ObjectId box) {
  const std::vector<ObjectId> labels = method::RegionsWithCode(box, kRegionCostLabel);
  return labels.empty() ? 0 : labels.front();
}

std::string DurationLabel(ObjectId box, double frequency) {
  ActivityDuration d{};
  GetActivityDuration(box, &d);
  // A unit outside the table falls back to entry 0 for both the conversion and the name, so the
  // two agree.
  const int32_t unit = d.unit >= 0 && d.unit < kTimeUnitCount ? d.unit : 0;
  std::string text = FormatDurationValue(SecondsToTimeUnit(d.seconds * frequency, unit));
  // Trimming comes before the unit name is appended, since it looks for zeros at the end of the
  // text.
  TrimTrailingZeros(&text);
  const char* name = TimeUnitShortName(static_cast<int16_t>(unit));
  const std::string shortName = name ? name : "";
  return text + shortName.substr(0, static_cast<size_t>(ClampPrecision(g_settings.timePrecision)));
}

std::string LabelText(ObjectId box, int16_t mode) {
  const bool multiply = g_settings.useFrequency != 0;
  const double frequency = multiply ? FrequencyOf(box) : 1.0;
  if (mode == kShowCosts) {
    const method::StringList list = GetCostValues(box);
    // The centres are summed first and the total is then multiplied and rounded once, so this
    // figure can differ in the last digit from what Add puts into the parent.
    const double total = SumCostValues(list, CentreCount()) * frequency;
    if (list) method::FreeStringList(list);
    return ApplyCostUnitFormat(FormatCostValue(total));
  }
  if (mode == kShowDurations) return DurationLabel(box, frequency);
  // The frequency text is shown as stored, not reformatted; a box without one shows "1.0x".
  return GetActivityFrequency(box) + "x";
}

ObjectId CreateCostLabel(ObjectId box, const std::string& text) {
  FixedCoord width = 0, height = 0;
  method::EstimateTextSize(text.c_str(), &width, &height);
  FixedCoord x = 0, y = 0;
  // The box's centre is just a starting point; UpdateCostLabel aligns the label to its real
  // position afterwards.
  api::GetObjectCenter(box, &x, &y);
  const ObjectId label = api::CreateNodeWithText(api::GetContainer(box), x, y, width, height, text.c_str());
  if (label == 0) return 0;
  if (!api::MakeIntoRegion(label, box)) {
    // A text node that cannot become the box's region is removed again, because FindCostLabel
    // would not find it and the next update would add another.
    api::DeleteDiagramObject(label);
    return 0;
  }
  // FindCostLabel looks for this region id, so without it each update would create a further
  // label.
  api::SetRegionId(label, kRegionCostLabel);
  method::ApplyDefaultStyle(label);
  return label;
}

}  // namespace

// ---- settings ----

CostSettings& GetCostSettings() { return g_settings; }

// The record's 16-bit fields by their offsets; the default time unit is
// the one 32-bit field, at offset 16.
struct SettingsField {
  uint32_t offset;
  int16_t CostSettings::*member;
};
// Loading and saving share this table, which keeps the two layouts alike. Offsets 16 to 19 are
// left out for the 32-bit time unit, and the last field ends at byte 28, the item's size.
constexpr SettingsField kSettingsFields[] = {
    {0, &CostSettings::rollUpCosts},     {2, &CostSettings::automaticCalculation},
    {4, &CostSettings::useFrequency},    {6, &CostSettings::labelsMovable},
    {8, &CostSettings::labelDisplay},    {10, &CostSettings::labelPosition},
    {12, &CostSettings::costUnit},       {14, &CostSettings::reserved},
    {20, &CostSettings::costPrecision},  {22, &CostSettings::timePrecision},
    {24, &CostSettings::displayScope},   {26, &CostSettings::spreadsheetFormat},
};
constexpr uint32_t kTimeUnitOffset = 16;

void LoadCostSettings() {
  uint8_t b[kSettingsSize] = {};
  if (ReadExactItem(api::GetDiagramObject(), kItemCostSettings, b, kSettingsSize)) {
    CostSettings s{};
    // The values go into a local record first, so g_settings changes in one step after the checks
    // below. Display mode and label position are not checked here but where UpdateCostLabel uses
    // them.
    for (const SettingsField& f : kSettingsFields) s.*f.member = ReadInt16(b + f.offset);
    s.defaultTimeUnit = ReadInt32(b + kTimeUnitOffset);
    s.costPrecision = ClampPrecision(s.costPrecision);
    s.timePrecision = ClampPrecision(s.timePrecision);
    // Codes no table knows would name no unit at all.
    if (s.costUnit < 0 || s.costUnit >= kCostUnitCount) s.costUnit = kDefaultCostUnit;
    if (s.defaultTimeUnit < 0 || s.defaultTimeUnit >= kTimeUnitCount) s.defaultTimeUnit = kDefaultTimeUnit;
    g_settings = s;
  }
  // Set whether or not an item was found, so option 47 follows the settings in force.
  method::SetOption(kSpreadsheetOption, g_settings.spreadsheetFormat);
}

void SaveCostSettings() {
  const ObjectId diagram = api::GetDiagramObject();
  if (diagram == 0) return;
  uint8_t b[kSettingsSize] = {};
  for (const SettingsField& f : kSettingsFields) WriteInt16(b + f.offset, g_settings.*f.member);
  WriteInt32(b + kTimeUnitOffset, g_settings.defaultTimeUnit);
  store::SetAttributeItem(diagram, kItemCostSettings, b, kSettingsSize);
}

void SetCostSpreadsheetFormat(int16_t format) { g_settings.spreadsheetFormat = format; }

// The positions must match those in StoreCostSettings, as the two share the array's order and
// nothing else ties them together. The time unit is cut to its low 16 bits to fit.
void GetCostSettingFields(int16_t fields[12]) {
  const CostSettings& s = g_settings;
  const int16_t values[12] = {s.labelDisplay,   s.labelPosition,
                              s.labelsMovable,  s.costUnit,
                              s.costPrecision,  static_cast<int16_t>(s.defaultTimeUnit & 0xFFFF),
                              s.timePrecision,  s.rollUpCosts,
                              s.displayScope,   s.automaticCalculation,
                              s.useFrequency,   s.spreadsheetFormat};
  std::copy(values, values + 12, fields);
}

// Changes the record in memory only; SaveCostSettings writes it to the diagram. The precisions are
// taken as given and limited to 0 to 15 each time a number is formatted.
void StoreCostSettings(const int16_t fields[12]) {
  CostSettings& s = g_settings;
  s.labelDisplay = fields[0];
  s.labelPosition = fields[1];
  s.labelsMovable = fields[2];
  s.costUnit = fields[3];
  s.costPrecision = fields[4];
  // The cast through unsigned keeps the value from being sign-extended when it is widened to 32
  // bits.
  s.defaultTimeUnit = static_cast<uint16_t>(fields[5]);
  s.timePrecision = fields[6];
  s.rollUpCosts = fields[7];
  s.displayScope = fields[8];
  s.automaticCalculation = fields[9];
  s.useFrequency = fields[10];
  s.spreadsheetFormat = fields[11];
  s.reserved = 0;
}

// ---- cost centres ----

int16_t GetCostCentreNames(std::string* text) {
  const ObjectId diagram = api::GetDiagramObject();
  if (diagram == 0) return 0;
  if (!ReadTextItem(diagram, kItemCostCentreNames, text)) *text = shell::LoadResString(kPrimaryCentreName);
  return 1;
}

void SetCostCentreNames(const char* text) {
  const ObjectId diagram = api::GetDiagramObject();
  if (diagram) WriteTextItem(diagram, kItemCostCentreNames, text);
}

// A separator ends a name, and text after the last one counts as one more: "A\rB" and "A\rB\r"
// both give 2, "A\r\rB" gives 3 with an empty name in the middle, and an empty text gives 0.
int32_t CountCostCentres(const std::string& text) {
  const auto separators = static_cast<int32_t>(std::count(text.begin(), text.end(), kCentreSeparator));
  const bool textAfterLast = !text.empty() && text.back() != kCentreSeparator;
  return separators + (textAfterLast ? 1 : 0);
}

int16_t GetCostCentreName(const std::string& text, int32_t i, std::string* name) {
  // This check also guarantees that the loop below finds a separator each time; a failed find plus
  // 1 would wrap round to 0 and start over. For "A\rB" and i = 1 the name starts at offset 2.
  if (i < 0 || i >= CountCostCentres(text)) return 0;
  size_t start = 0;
  for (int32_t line = 0; line < i; ++line) start = text.find(kCentreSeparator, start) + 1;
  const size_t end = text.find(kCentreSeparator, start);
  *name = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
  return 1;
}

// ---- box data ----

method::StringList GetCostValues(ObjectId box) {
  // The caller owns the returned list and frees it, as Add and LabelText do, after testing it for
  // null.
  return method::ReadStringListAttribute(box, kItemCostCentreValues);
}

void SetCostValues(ObjectId box, method::StringList values) {
  method::WriteStringListAttribute(box, kItemCostCentreValues, values);
}

std::string GetActivityFrequency(ObjectId box) {
  std::string text;
  return ReadTextItem(box, kItemActivityFrequency, &text) ? text : std::string("1.0");
}

void SetActivityFrequency(ObjectId box, const char* text) { WriteTextItem(box, kItemActivityFrequency, text); }

int16_t GetActivityDuration(ObjectId box, ActivityDuration* duration) {
  uint8_t b[kDurationSize] = {};
  if (ReadExactItem(box, kItemActivityDuration, b, kDurationSize)) {
    // The double is copied bytewise because the byte buffer need not be aligned for it; the unit
    // follows at offset 8.
    std::memcpy(&duration->seconds, b, sizeof(double));
    duration->unit = ReadInt32(b + 8);
  } else {
    duration->seconds = 0.0;
    // The unit of a box without a duration follows the current default setting until
    // SetActivityDuration stores one.
    duration->unit = g_settings.defaultTimeUnit;
  }
  return 1;
}

void SetActivityDuration(ObjectId box, const ActivityDuration& duration) {
  uint8_t b[kDurationSize] = {};
  std::memcpy(b, &duration.seconds, sizeof(double));
  WriteInt32(b + 8, duration.unit);
  store::SetAttributeItem(box, kItemActivityDuration, b, kDurationSize);
}

int32_t GetValueAddedClass(ObjectId box) {
  const int32_t bits = ReadFlags(box) & (kValueAddedBit | kNonValueAddedBit);
  // Class 2 needs its bit alone; with neither or both bits set the box counts as class 1.
  return bits == kNonValueAddedBit ? 2 : 1;
}

void SetValueAddedClass(ObjectId box, int32_t cls) {
  // The other pair of bits shares this item and must survive: flags 9 set to class 2 become 10,
  // keeping bit 8.
  const int32_t kept = ReadFlags(box) & ~(kValueAddedBit | kNonValueAddedBit);
  WriteFlags(box, kept | (cls == 2 ? kNonValueAddedBit : kValueAddedBit));
}

int32_t GetComputeFromDecompositions(ObjectId box) {
  const int32_t bits = ReadFlags(box) & (kComputeBit | kDoNotComputeBit);
  return bits == kDoNotComputeBit ? kDoNotCompute : kComputeFromDecompositions;
}

void SetComputeFromDecompositions(ObjectId box, int32_t choice) {
  const int32_t kept = ReadFlags(box) & ~(kComputeBit | kDoNotComputeBit);
  WriteFlags(box, kept | (choice == kDoNotCompute ? kDoNotComputeBit : kComputeBit));
}

// ---- numbers ----

double ParseCostValue(method::StringList list, int32_t i) {
  if (!list || i < 0) return 0.0;
  char* item = method::GetStringListItem(list, i);
  if (!item) return 0.0;
  const double value = ParseNumberText(item);
  // The item is a copy that belongs to this function, so it is released once the number is read.
  store::FreeFarBuffer(item);
  return value;
}

double SumCostValues(method::StringList list, int32_t n) {
  double sum = 0.0;
  for (int32_t i = 0; i < n; ++i) sum += ParseCostValue(list, i);
  return sum;
}

std::string FormatCostValue(double value) { return FormatFixed(value, g_settings.costPrecision); }

std::string FormatDurationValue(double value) { return FormatFixed(value, g_settings.timePrecision); }

std::string ApplyCostUnitFormat(const std::string& text) {
  const int16_t unit = g_settings.costUnit >= 0 && g_settings.costUnit < kCostUnitCount ? g_settings.costUnit
                                                                                         : kDefaultCostUnit;
  const char* format = CostUnitDisplayFormat(unit);
  // Only "%s" and "%%" occur in the formats; the text goes in as it is, so
  // a '%' in it is never read as a directive.
  std::string out;
  // A null format acts as "%s" and returns the text unchanged. With the format "%s%%" the text
  // "12" becomes "12%".
  for (const char* p = format ? format : "%s"; *p; ++p) {
    if (p[0] == '%' && p[1] == 's') {
      out += text;
      ++p;
    } else if (p[0] == '%' && p[1] == '%') {
      out += '%';
      ++p;
    } else {
      out += *p;
    }
  }
  return out;
}

// One digit stays after the point: "2.50" becomes "2.5" and "2.00" becomes "2.0", while "100" is
// left as it is.
void TrimTrailingZeros(std::string* text) {
  const size_t point = text->find('.');
  // Without a decimal point the zeros are digits of the whole number.
  if (point == std::string::npos) return;
  while (text->size() > point + 2 && text->back() == '0') text->pop_back();
}

// ---- roll-up ----

int16_t ComputeCostRollUps() {
  if (!g_settings.rollUpCosts) return 1;
  WaitCursor wait;
  const ObjectId top = FindTopDiagramPage();
  if (!top) return 1;
  // The top page counts as entered from the start, so a child page that leads back to it is not
  // walked again.
  std::set<ObjectId> visited{top};
  for (ObjectId box : PageActivityBoxes(top)) RollUp(box, true, &visited);
  return 1;
}

void RollUpBox(ObjectId box, int16_t recurse) {
  std::set<ObjectId> visited;
  // The box's own page is marked first, so a recursion that comes back round to it does not start
  // the box again.
  if (const ObjectId page = api::GetContainer(box); store::IsPage(page)) visited.insert(page);
  RollUp(box, recurse != 0, &visited);
}

void RollUpAncestors(ObjectId box) {
  // Runs only when roll-up and automatic calculation are both on; RollUpBox works regardless of
  // either.
  if (!g_settings.rollUpCosts || !g_settings.automaticCalculation) return;
  std::set<ObjectId> visited;
  for (ObjectId page = api::GetContainer(box); store::IsPage(page) && visited.insert(page).second;) {
    const ObjectId parent = api::GetPageParentNode(page);
    if (!parent) break;
    std::set<ObjectId> none;
    // One level at a time is enough, because the page below was finished in the previous pass. A
    // parent that keeps its own values is left unchanged, but the climb goes on above it.
    RollUp(parent, false, &none);
    page = api::GetContainer(parent);
  }
}

// Gives the sums RollUp would store, from the values now on the children, without writing to the
// box. Either output may be null; without counted children the list gets n entries of "0" and the
// duration is 0.
void ComputeBoxFromDecompositions(ObjectId box, method::StringList values, int32_t n, double* duration) {
  ChildSums sums(n);
  for (ObjectId child : PageActivityBoxes(ChildPageOf(box)))
    if (ChildCounts(child)) sums.Add(child);
  if (values) {
    method::ClearStringList(values);
    for (const std::string& v : sums.values) method::AppendStringListItem(values, v.c_str());
  }
  if (duration) *duration = sums.seconds;
}

// ---- labels ----

void UpdateCostLabel(ObjectId box) {
  const CostSettings& s = g_settings;
  int16_t mode = s.labelDisplay >= kShowCosts && s.labelDisplay <= kShowFrequency ? s.labelDisplay : kShowNothing;
  const bool computedDecomposition = ChildPageOf(box) && ComputesFromDecompositions(box);
  // A computed decomposition shows its label whatever its class, by the same rule that lets it
  // into its parent's sums in ChildCounts.
  if (!computedDecomposition && (GetValueAddedClass(box) & s.displayScope) == 0) mode = kShowNothing;
  ObjectId label = FindCostLabel(box);
  if (mode == kShowNothing) {
    // Hiding a label means deleting it; it is created anew when the mode or scope shows it again.
    if (label) api::DeleteDiagramObject(label);
    return;
  }
  const std::string text = LabelText(box, mode);
  if (label) {
    api::SetObjectText(label, text.c_str());
  } else {
    label = CreateCostLabel(box, text);
    if (!label) return;
  }
  store::SetObjectFlags(label, kLabelFixedFlag, s.labelsMovable ? 0 : 1);
  const int16_t position = s.labelPosition >= 0 && s.labelPosition <= 4 ? s.labelPosition : 0;
  // Alignment follows the text change and creation so that it works on the label as it will be
  // shown. Each call moves one direction, with the box as the reference.
  api::AlignObjects(label, kPlacements[position].vertical, box, 0);
  api::AlignObjects(label, kPlacements[position].horizontal, box, 0);
  method::SetOption(kSpreadsheetOption, s.spreadsheetFormat);
}

void UpdateAllCostLabels() {
  WaitCursor wait;
  method::ForEachDiagramPage(
      [](ObjectId page, void*) -> int16_t {
        // Pages of other methods are passed over, so their boxes keep whatever labels they have.
        if (method::IsIdef0Page(page))
          for (ObjectId box : PageActivityBoxes(page)) UpdateCostLabel(box);
        return 1;
      },
      nullptr);
}

}  // namespace idef0
