// The method layer's one global record: the option slots of the
// methodology, the pending flags of the deferred jobs, the versions of the
// document just read, the diagram form's drawing area, the counters of new
// entities and attributes and the menu family table.
//
// Options are read and written by slot number through GetOption and
// SetOption, never through the fields, so that every write runs the slot's
// side effects. The fields stand in the order the record has always had;
// 63 of them also travel with each document (document_settings_exchange.h).
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace method {

using store::FixedCoord;
using store::ObjectId;

struct MethodSettings {
  ObjectId ArrowInProgress;
  int16_t BoxToolArmed;
  ObjectId DiagramMasterPage;
  FixedCoord DrawingArea[4];  // centre x, centre y, width, height
  int16_t DocumentLoaded;
  ObjectId* RefineList;
  int16_t RefineListCount;
  FixedCoord DefaultArrowCurvature;  // option 20
  int16_t SortAxis;
  int16_t DefaultPageFlag;  // option 19
  int16_t GraphicPositionExt;  // options 24 to 29
  int16_t GenerateDropTables;
  int16_t GeneratePrimaryKeys;
  int16_t GenerateForeignKeys;
  int16_t GenerateMetaRels;
  int16_t MigrateForeignKeys;
  int16_t PageModeRefreshPending;
  int16_t PendingDeletePageJob;
  int16_t PendingImportJob;
  int16_t ReadingFile;
  int16_t ConversionPending;
  int32_t NextEntityNumber;
  int32_t NextAttributeNumber;
  char* PendingLeafNumber;
  uint32_t ArrowRebuildQueue;
  int32_t NetworkRoot;
  int32_t NetworkWorkingCopy;
  int32_t NetworkSpare;
  int16_t LoadedMethodVersion;
  int16_t MasterPageFormatVersion;
  int16_t BranchJoinFlag;
  int16_t GeneratedPageFlag;
  int16_t LoadedSettingsVersion;
  int16_t BoxNumbering;  // option 2
  int16_t BoxWidth;      // option 0
  int16_t BoxHeight;     // option 1
  int16_t LegacyTextSettings[12];
  int16_t MaxNumber;  // option 4
  int16_t LegacyLabelSettings[4];
  int16_t LabelXfer;       // option 5
  int16_t UserSelectPnt;   // option 6
  int16_t LockFlag;        // option 12
  int16_t RouteConns;      // option 13
  int16_t ArrowAutospace;  // option 18
  int16_t ArrowGrammar;    // option 11
  int16_t Methodology;     // option 21
  int16_t MaintainTxtLinks;  // option 9
  int16_t ShowBullet;        // option 7
  int16_t Squiggle;          // option 8
  int16_t UseBoxText;        // option 10
  char NodePrefix[2];
  int16_t CpnMenuPresent;
  int16_t Sortpage;  // option 3
  int16_t BridgesAvailable;
  int16_t AbcDurations;
  int16_t LoadedWorkflowVersion;
  int16_t Dre;             // option 44
  int16_t MatrixIcomRow;   // option 45
  int16_t SpreadSheet;     // option 47
  int16_t FldDelimiter;    // option 30
  int16_t RecDelimiter;    // option 31
  int16_t FldSingleSpace;  // option 32
  int16_t RecDoubleSpace;  // option 33
  int16_t UseGlossaryDef;  // option 46
  int16_t DicExpTypes;     // option 34
  int16_t DicExpRecords;   // option 35
  int16_t DicExpContent;   // option 36
  int16_t DicExpFormat;    // option 37
  int16_t DicExpQuotedFld;    // option 38
  int16_t DicExpUseBrackets;  // option 39
  int16_t LockIdef1xArrows;   // option 14
  int16_t RouteIdef1xArrows;  // option 15
  int16_t Drawboxes;          // option 41
  int16_t UseCTxtAttr;        // option 42
  int16_t TreeForm;           // option 40
  int16_t NewPageContext;     // option 43
  int16_t MethodMenuTable[6];
  int16_t CurrentMethodMode;
  int16_t SquiggleShapeStyle;
  // The last read converted a model older than the style record: the style
  // is built from its document settings when the open finishes.
  int16_t OldModelConverted;
};

// The one record, initialised with the values at program load.
MethodSettings& GetMethodSettings();

// Options 16 and 17 live outside the record, in the method layer's other
// data.
extern int16_t AllowEntitySizing;    // option 16
extern int16_t ShowEntityNumbering;  // option 17

// The record and options 16 and 17 back at their values at program load.
void ResetMethodSettings();

constexpr int32_t kOptionSlotCount = 48;

// The slot's value: 16-bit slots sign-extended, slot 20 its 32-bit
// fixed-point length, slot 22 the current bridge code, slot 23 the applied
// method mode. 0 with a flag not 0 and for a slot outside 0 to 47.
int32_t GetOption(int32_t slot, int16_t flag = 0);
// Stores the low 16 bits of the value in the slot and runs the slot's side
// effects (12 and 14 the engine's lock for new connectors by page type, 19
// the current page's page flag, 20 whole points to fixed point, 22 the
// bridge). With a flag not 0, or for a slot outside 0 to 47, nothing
// changes. Always 1.
int16_t SetOption(int32_t slot, int32_t value, int16_t flag = 0);

// The methodologies 0 to 5 index the mode tables; any other value read from
// the settings file or a document stands for IDEF0 (3).
constexpr int16_t kMethodologyIdef0 = 3;

}  // namespace method
