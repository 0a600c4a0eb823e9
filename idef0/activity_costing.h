// Activity-based costing: cost centres and settings of the model, cost
// values, frequency, duration and classes of each activity box (attribute
// items, so they are saved and copied with the objects), the roll-up of a
// decomposition and the cost label beside each box. The time units and
// their lengths are in cost_units.h.
#pragma once

#include <cstdint>
#include <string>

#include "idef0/cost_units.h"
#include "method/string_list.h"
#include "store/store_types.h"

namespace idef0 {

// Items on the diagram object and on activity boxes.
constexpr store::AttributeTag kItemActivityDuration = 63521;
constexpr store::AttributeTag kItemCostCentreNames = 63523;
constexpr store::AttributeTag kItemCostCentreValues = 63524;
constexpr store::AttributeTag kItemActivityFrequency = 63525;
constexpr store::AttributeTag kItemCostSettings = 63526;
constexpr store::AttributeTag kItemActivityCostFlags = 63530;
// Region id of a box's cost label.
constexpr uint32_t kRegionCostLabel = 117;

// The 28-byte settings record of item 63526, as stored.
#pragma pack(push, 1)
struct CostSettings {
  int16_t rollUpCosts;          // 0/1 (1)
  int16_t automaticCalculation; // 0/1 (1)
  int16_t useFrequency;         // 0/1 (0)
  int16_t labelsMovable;        // 0/1 (1)
  int16_t labelDisplay;         // 0 none, 1 costs, 2 durations, 3 frequency (0)
  int16_t labelPosition;        // 0-4 (0)
  int16_t costUnit;             // CostUnit code (0)
  int16_t reserved;             // 0
  int32_t defaultTimeUnit;      // TimeUnit code (3, Days)
  int16_t costPrecision;        // (2)
  int16_t timePrecision;        // (5)
  int16_t displayScope;         // 1 value added, 2 non value added, 3 both (3)
  int16_t spreadsheetFormat;    // 0 Excel, 1 Lotus 1-2-3 (0)
};
#pragma pack(pop)
static_assert(sizeof(CostSettings) == 28, "cost settings are 28 bytes");

// The settings a model has before any were stored with it.
constexpr CostSettings kDefaultCostSettings = {1, 1, 0, 1, 0, 0, kDefaultCostUnit, 0, kDefaultTimeUnit, 2, 5, 3, 0};

// The settings in memory, from Open to the next Open.
CostSettings& GetCostSettings();
// Item 63526 of the diagram over the record, option 47 set from it; and back.
void LoadCostSettings();
void SaveCostSettings();
// The settings' spreadsheet format (the option defaults copy theirs in).
void SetCostSpreadsheetFormat(int16_t format);
// The twelve fields of the Set Options Cost page, in its order: label
// display, label position, labels movable, cost unit, cost precision,
// default time unit, time precision, roll-up costs, display scope,
// automatic calculation, use frequency multiplier, spreadsheet format.
void GetCostSettingFields(int16_t fields[12]);
// The page's fields back into the settings; the reserved word and the high
// half of the default time unit become 0.
void StoreCostSettings(const int16_t fields[12]);

// Cost centres: one name per line, lines separated by CR; "Primary" when
// the diagram has no item. Names text: 1 and the text, 0 without a diagram.
int16_t GetCostCentreNames(std::string* text);
void SetCostCentreNames(const char* text);
int32_t CountCostCentres(const std::string& text);
int16_t GetCostCentreName(const std::string& text, int32_t i, std::string* name);

// A box's values (a new list, empty when none; the caller frees it), and
// the list stored back.
method::StringList GetCostValues(store::ObjectId box);
void SetCostValues(store::ObjectId box, method::StringList values);
std::string GetActivityFrequency(store::ObjectId box);  // "1.0" when absent
void SetActivityFrequency(store::ObjectId box, const char* text);
struct ActivityDuration {
  double seconds;
  int32_t unit;  // TimeUnit the box shows it in
};
int16_t GetActivityDuration(store::ObjectId box, ActivityDuration* duration);  // always 1
void SetActivityDuration(store::ObjectId box, const ActivityDuration& duration);
int32_t GetValueAddedClass(store::ObjectId box);              // 1 or 2
void SetValueAddedClass(store::ObjectId box, int32_t cls);
int32_t GetComputeFromDecompositions(store::ObjectId box);    // 4 or 8
void SetComputeFromDecompositions(store::ObjectId box, int32_t choice);

// Value i of the list, commas removed, as a number; 0 when missing or not
// a number. The sum of the first n values.
double ParseCostValue(method::StringList list, int32_t i);
double SumCostValues(method::StringList list, int32_t n);
// The number with the cost precision, and wrapped in the cost unit's
// display format; a duration with the time precision.
std::string FormatCostValue(double value);
std::string ApplyCostUnitFormat(const std::string& text);
std::string FormatDurationValue(double value);
// Removes trailing zeros, keeping one digit after the decimal point.
void TrimTrailingZeros(std::string* text);

// Roll-up. Compute Now (command 10106); one box (depth first when
// recurse); the ancestors of an edited box; a box's sums from its child
// page without storing them (the list gets n values).
int16_t ComputeCostRollUps();
void RollUpBox(store::ObjectId box, int16_t recurse);
void RollUpAncestors(store::ObjectId box);
void ComputeBoxFromDecompositions(store::ObjectId box, method::StringList values, int32_t n,
                                  double* duration);

// Cost labels (region 117 of the box).
void UpdateCostLabel(store::ObjectId box);
void UpdateAllCostLabels();

}  // namespace idef0
