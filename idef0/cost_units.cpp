#include "idef0/cost_units.h"

#include <string>

#include "shell/string_loader.h"

namespace idef0 {

namespace {

// String families: each unit's text is its family's first id plus its code.
constexpr uint16_t kCostUnitShortNames = 60161;
constexpr uint16_t kCostUnitLongNames = 60929;
constexpr uint16_t kCostUnitFormats = 61185;
constexpr uint16_t kTimeUnitLongNames = 62721;
constexpr uint16_t kTimeUnitShortNames = 60673;

// The order in which the cost units are listed to the user.
constexpr int16_t kCostUnitOrder[kCostUnitCount] = {9,  11, 1,  12, 0, 20, 13, 4,  14, 15,
                                                    5,  7,  16, 17, 8, 3,  6,  18, 19, 2,
                                                    10, 21, 22, 23, 24, 25, 26, 27};

// One loaded text per code of a family, so a caller may hold the texts of
// several codes at once.
template <int16_t Count>
const char* FamilyText(uint16_t first, int16_t code) {
  static std::string texts[Count];
  if (code < 0 || code >= Count) return nullptr;
  texts[code] = shell::LoadResString(static_cast<uint16_t>(first + code));
  return texts[code].c_str();
}

}  // namespace

double SecondsPerTimeUnit(int32_t unit) {
  static const double kSeconds[7] = {1.0, 60.0, 3600.0, 86400.0, 604800.0, 2628000.0, 31536000.0};
  return unit >= 1 && unit <= 6 ? kSeconds[unit] : 1.0;
}

double SecondsToTimeUnit(double seconds, int32_t unit) { return seconds / SecondsPerTimeUnit(unit); }

double TimeUnitToSeconds(double value, int32_t unit) { return value * SecondsPerTimeUnit(unit); }

int16_t CostUnitCodeAt(int16_t position) {
  return position >= 0 && position < kCostUnitCount ? kCostUnitOrder[position] : -1;
}

const char* CostUnitNameAt(int16_t position) { return CostUnitLongName(CostUnitCodeAt(position)); }

int16_t FindCostUnitPosition(int16_t code) {
  for (int16_t p = 0; p < kCostUnitCount; ++p)
    if (kCostUnitOrder[p] == code) return p;
  return -1;
}

// Time units are listed in the order of their codes.
int16_t TimeUnitCodeAt(int16_t position) {
  return position >= 0 && position < kTimeUnitCount ? position : -1;
}

const char* TimeUnitNameAt(int16_t position) { return TimeUnitLongName(TimeUnitCodeAt(position)); }

int16_t FindTimeUnitPosition(int16_t code) { return TimeUnitCodeAt(code); }

const char* CostUnitShortName(int16_t code) {
  return FamilyText<kCostUnitCount>(kCostUnitShortNames, code);
}
const char* CostUnitLongName(int16_t code) { return FamilyText<kCostUnitCount>(kCostUnitLongNames, code); }
const char* CostUnitDisplayFormat(int16_t code) {
  return FamilyText<kCostUnitCount>(kCostUnitFormats, code);
}
const char* TimeUnitLongName(int16_t code) { return FamilyText<kTimeUnitCount>(kTimeUnitLongNames, code); }
const char* TimeUnitShortName(int16_t code) {
  return FamilyText<kTimeUnitCount>(kTimeUnitShortNames, code);
}

const char* UnitNameAt(bool time, int16_t position) {
  return time ? TimeUnitNameAt(position) : CostUnitNameAt(position);
}
int16_t UnitCodeAt(bool time, int16_t position) {
  return time ? TimeUnitCodeAt(position) : CostUnitCodeAt(position);
}
int16_t UnitPosition(bool time, int16_t code) {
  return time ? FindTimeUnitPosition(code) : FindCostUnitPosition(code);
}

}  // namespace idef0
