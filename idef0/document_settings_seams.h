// Saving and loading the document settings with the diagram, until the
// IDEF0 port and arrow code that owns them is built: each runs the
// exchange of the 63 settings with the item writer or reader.
#pragma once

#include <cstdint>

namespace idef0 {

// Writes every document setting as an item of the diagram object; on
// failure shows "Unable to save the diagram's attributes.  Save the diagram
// to write them to a file." in an error box. The exchange's result.
int16_t SaveDocumentSettings();
// After Open: when the settings version of the document read is above 21,
// or is one the settings conversion accepts (19 to 21), copies each
// setting item the diagram object carries over its setting; then the
// method menu and bars follow the mode (reloaded even when it is the
// same). 1 when the settings were read, else 0.
int16_t LoadDocumentSettings();

}  // namespace idef0
