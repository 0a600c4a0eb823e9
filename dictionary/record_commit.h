// Changes to dictionary records that others can see, each keeping the
// back-reference lists exact: a record nobody refers to any more is
// deleted, the structure lines of a record's targets follow its structure
// fields, and the document lines follow the objects' links.
#pragma once

#include <cstdint>

namespace dictionary {

// Rewrites every record of the type from the old to the new field count:
// fields past the new count go, new ones hold "undefined". 1 when the type
// had records, 0 when it had none.
int16_t ConvertRecordsOfType(int16_t type, int16_t oldCount, int16_t newCount);

}  // namespace dictionary
