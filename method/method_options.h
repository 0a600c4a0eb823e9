// The method options' defaults in the section "IDEF Options" of
// quorvel.ini, and Apply of the Set Options dialog: the pending values of
// its pages go into the option slots and out to the open model.
#pragma once

#include <cstdint>

namespace method {

// String ids of the section and of the keys the slots are read from.
constexpr uint16_t kSectionIdefOptions = 61697;
constexpr uint16_t kSectionStartup = 62243;
constexpr uint16_t kKeyLastTemplateSelection = 62244;
constexpr uint16_t kKeyMaster = 62245;  // master1 to master3 follow
constexpr uint16_t kMasterPageNotFoundId = 62510;

// The key of the slot in "IDEF Options", 0 for a slot without one.
uint16_t OptionKeyId(int32_t slot);

// Reads the slots' defaults from "IDEF Options" (a missing key gives the
// slot's default) and sets them in their fixed order, so that their side
// effects run in that order. Standard or FIPS grammar with no detail
// reference expression gives Page Number; a methodology outside 0 to 5
// reads as IDEF0; options 14 to 17 end at 1, 1, 0, 0.
void LoadOptionDefaults();
// Writes the 34 keyed slots to "IDEF Options" as signed decimals, and slot
// 12 once more as the engine's ConnLock of "Document Settings".
void SaveOptionDefaults();

// The pending values of the Set Options pages, all int16 unless said.
struct ActivitiesPageRecord {
  int16_t maxNumber;     // slot 4
  int16_t numbering;     // slot 2
  int16_t dre;           // slot 44
  int16_t sortPages;     // slot 3
  int16_t shownNumbering;  // slots 2 and 44 as the page showed them when
  int16_t shownDre;        // it was first opened
};
struct LabelsPageRecord {
  int16_t portType, maintainLinkage, useBoxText, userSelectedPoint;  // 5, 9, 10, 6
};
struct ArrowsPageRecord {
  int16_t grammar, lock, routing;  // 11, 12, 13
};
struct MethodologyPageRecord {
  int16_t idef0Allowed, idef1Allowed, idef1xAllowed, masterAllowed;
  int16_t methodology;  // slot 21
  int16_t bridge;       // slot 22
  int16_t openedBridge;  // the current bridge when the page opened
};
struct MasterPageRecord {
  int16_t unused;
};
struct Idef1xPageRecord {
  int16_t showEntityNumbering, allowEntitySizing, route, lock;  // 17, 16, 15, 14
};
struct SmlPageRecord {
  int16_t graphicPositionExt;  // 24
};
struct SqlPageRecord {
  int16_t dropTables, primaryKeys, foreignKeys;  // 25, 26, 27
};
struct CmlPageRecord {
  int16_t metaRels, migrateForeignKeys;  // 28, 29
  char repositoryName[256];
};
struct IntegrationPageRecord {
  int16_t matrixIcomRow;  // 45
};
struct DelimitedPageRecord {
  int16_t fieldDelimiter, recordDelimiter, fieldSingleSpace, recordDoubleSpace;  // 30-33
  int16_t useGlossaryDef;  // 46
};
struct DictionaryPageRecord {
  int16_t types, records, content, format;  // 34-37
  char singleRecord[256], recordType[256], recordName[256];
  int16_t quotedFields, useBrackets;  // 38, 39
};
struct NodeTreePageRecord {
  int16_t treeForm, drawBoxes, useTextAttributes;  // 40, 41, 42
};
struct CostPageRecord {
  // label display, label position, label movable, cost unit, cost
  // precision, default time unit, time precision, roll-up costs, display
  // scope, automatic calculation, use frequency multiplier, spreadsheet
  int16_t fields[12];
};
constexpr int kCostSpreadsheetField = 11;

// Change bits, one per page.
namespace OptionsChange {
constexpr uint16_t Activities = 0x0001;
constexpr uint16_t Labels = 0x0002;
constexpr uint16_t Arrows = 0x0004;
constexpr uint16_t Methodology = 0x0008;
constexpr uint16_t MasterPage = 0x0010;
constexpr uint16_t Sml = 0x0020;
constexpr uint16_t Sql = 0x0040;
constexpr uint16_t Cml = 0x0080;
constexpr uint16_t DelimitedDb = 0x0100;
constexpr uint16_t Dictionary = 0x0200;
constexpr uint16_t NodeTree = 0x0400;
constexpr uint16_t Idef1x = 0x0800;
constexpr uint16_t Cost = 0x1000;
constexpr uint16_t Integration = 0x2000;
}  // namespace OptionsChange

// What the dialog collected; a page's record is null until the page was
// first opened.
struct OptionsDialogState {
  int16_t apply;
  uint16_t changes;
  ActivitiesPageRecord* activities;
  LabelsPageRecord* labels;
  ArrowsPageRecord* arrows;
  SmlPageRecord* sml;
  SqlPageRecord* sql;
  CmlPageRecord* cml;
  IntegrationPageRecord* integration;
  DelimitedPageRecord* delimited;
  DictionaryPageRecord* dictionary;
  MethodologyPageRecord* methodology;
  MasterPageRecord* masterPage;
  Idef1xPageRecord* idef1x;
  NodeTreePageRecord* nodeTree;
  CostPageRecord* cost;
};

// Applies each changed page, in a fixed order, to the slots and the model.
void ApplyOptionChanges(const OptionsDialogState* state);

// Replaces the diagram's master page by the template the Startup section
// names. The template is read first: only when it loaded does the old
// master go, and the pages that used it take the new one; otherwise
// "Master page not found." and nothing changes. 1 when replaced.
int16_t ReplaceMasterTemplate();

// After the methodology (slot 21) and the mode changed: moves the bridge
// menu ids when the bridge is no longer the one the change started from,
// then loads the menu bar and bars of the new mode.
void ApplyMethodologyChange(int16_t openedBridge);

}  // namespace method
