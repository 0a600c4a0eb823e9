// The Glossary Name Browser (910), Define ICOM (900), Define Activity (901)
// and the Glossary Report.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace idef0 {

// Command 10102.
int16_t RunGlossaryBrowser();
// The writer of the report table's Glossary row.
void WriteGlossaryReport();
// The define handlers of Icom and Activity entries.
void DefineIcom(store::ObjectId object);
void DefineActivity(store::ObjectId box);
// The arrow an ICOM object names: a connector itself, the first arrow of a
// code label's node, of an ICOM label node, or at a label's anchor; 0.
store::ObjectId GetObjectArrow(store::ObjectId object);

}  // namespace idef0
