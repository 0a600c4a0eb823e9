// The texts of menu items that change meaning with the document state, of
// the File items while serving an OLE client, and of the apply-to control.
// A 0x08 byte separates an item's label from its key.
#include "resources/program_resources.h"

namespace resources {

namespace {

const win::StringResource kMenuStrings[] = {
    // The apply-to control.
    {2048, "Set Current"},
    {2049, "Selection"},
    {2050, "Page"},
    {2051, "Document"},
    {2052, "Set Future"},
    // Items whose texts follow the state.
    {8449, "&Turn On Text\x08" "F2"},
    {8450, "&Turn Off Text\x08" "F2"},
    {8451, "&Decompose\x08Shift+PgDn"},
    {8452, "Re&fine\x08Shift+PgUp"},
    {8453, "A&ttach"},
    {8454, "De&tach"},
    {8455, "Co&arsen Text\x08Shift+PgDn"},
    {8456, "Re&fine Text\x08Shift+PgUp"},
    {8457, "A&ttach Text"},
    {8458, "De&tach Text"},
    {8459, "Make &Group"},
    {8460, "Unmake &Group\x08" "Ctrl+G"},
    {8461, "Hide Regi&ons"},
    {8462, "Show Regi&ons"},
    {8463, "Attach Application"},
    {8464, "Detach Application"},
    // The File items, own and while serving an OLE client.
    {8465, "&Update %s\x08Shift+F12"},
    {8466, "&Save\x08" "Ctrl+S"},
    {8467, "Save &As...\x08" "F12"},
    {8468, "Save Copy &As...\x08" "F12"},
    {8469, "E&xit\x08" "Alt+F4"},
    {8470, "E&xit && Return to %s\x08" "Alt+F4"},
};

}  // namespace

const win::ResourceTable& MenuResources() {
  static const win::ResourceTable table{kMenuStrings,
                                        sizeof kMenuStrings / sizeof kMenuStrings[0], nullptr,
                                        0};
  return table;
}

}  // namespace resources
