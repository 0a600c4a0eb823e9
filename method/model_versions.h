// The versions a model was written with: checked when a model or page file
// is read, stamped when one is saved, and the conversions that bring an
// older model up to date.
#pragma once

#include <cstdint>

#include "platform/win_types.h"
#include "store/store_types.h"

namespace method {

// The current versions of the method layer's items.
constexpr int16_t kCurrentWorkflowVersion = 2;
constexpr int16_t kCurrentMasterPageFormat = 20;
constexpr int16_t kCurrentSettingsVersion = 21;

constexpr store::AttributeTag kItemMasterPageRecord = 63506;
constexpr store::AttributeTag kItemWorkflowVersion = 53253;
constexpr store::AttributeTag kItemOldSettings = 63508;
constexpr store::AttributeTag kItemOldDateObject = 63491;
constexpr store::AttributeTag kItemArrowGrammarSetting = 63562;
constexpr store::AttributeTag kItemAbcDurations = 53254;

// The AfterLoad hook: 1 accepts the load, 0 refuses it (load type 0 is a
// whole document, otherwise `page` is the page file's first page).
int16_t CheckModelVersions(win::HFILE file, int16_t version, int16_t load_type,
                           store::ObjectId page);
// The BeforeSave hook: stamps the current versions (kind 0 the diagram,
// otherwise the current page alone). Always 1.
int16_t StampModelVersions(win::HFILE file, int16_t kind);
// The conversions of a page subtree, or of the whole diagram (0).
void ConvertModel(store::ObjectId page);
void ConvertMasterPage(store::ObjectId page);
void ConvertDiagramAttributes();
// The timer step of models before version 20 (an OnTimer job).
int16_t RunConversionTimerStep();
// Seconds from 1 January 1970 to 05:00 of a date written month/day/year
// with a two-digit year (below 70 in the 2000s); 0 when malformed.
uint32_t ConvertOldDate(const char* text);
// Gives the page that master page. Always 1.
int16_t AssignMasterToEachPage(store::ObjectId page, store::ObjectId master);

// Whether the document settings of the model read can be taken: versions 19
// to 21 are brought to 21 and taken, versions up to 18 are refused.
int16_t AcceptSettingsVersion();

}  // namespace method
