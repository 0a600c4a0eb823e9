// The versions a model was written with: checked when a model or page file
// is read, stamped when one is saved, and the conversions that bring an
// older model up to date.
#pragma once

#include <cstdint>

#include "platform/win_types.h"
#include "store/store_types.h"

namespace method {

// The AfterLoad hook: 1 accepts the load, 0 refuses it (load type 0 is a
// whole document).
int16_t CheckModelVersions(win::HFILE file, int16_t version, int16_t load_type,
                           store::ObjectId page);
// The BeforeSave hook: stamps the current versions. Always 1.
int16_t StampModelVersions(win::HFILE file, int16_t kind);
// The conversions of a page subtree, or of the whole diagram (0).
void ConvertModel(store::ObjectId page);
void ConvertMasterPage(store::ObjectId page);
void ConvertDiagramAttributes();
// The timer step of models before version 20 (an OnTimer job).
int16_t RunConversionTimerStep();
// Seconds of a date written month/day/year; 0 when malformed.
uint32_t ConvertOldDate(const char* text);
// Gives the page that master page. Always 1.
int16_t AssignMasterToEachPage(store::ObjectId page, store::ObjectId master);

}  // namespace method
