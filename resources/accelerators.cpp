// The accelerator table "quorvelAccs": the keys of the menu commands, the
// caret and scroll keys 501-512 and the method layer's commands.
#include "resources/program_resources.h"

namespace resources {

namespace {

// Each entry line holds a key, the command number it sends and the modifiers that must be held.
// Several keys may send one number: Ctrl+O and Ctrl+F12 both give 102. One key may also give
// several numbers, as F12 sends 105 alone, 104 with Shift, 102 with Ctrl and 106 with both. No key
// and modifier pair occurs twice, so the order of lines decides nothing; keep it so when adding
// one. VIRTKEY makes a quoted letter mean the key itself, not a typed character. The compiler
// joins the literals without a separator, so each needs its own \n.
const char kAccelerators[] =
    "ACCELERATORS quorvelAccs\n"
    "BEGIN\n"
    "  \"N\", 101, VIRTKEY, CONTROL\n"
    "  \"O\", 102, VIRTKEY, CONTROL\n"
    "  VK_F12, 102, VIRTKEY, CONTROL\n"
    "  \"S\", 104, VIRTKEY, CONTROL\n"
    "  VK_F12, 104, VIRTKEY, SHIFT\n"
    "  VK_F12, 105, VIRTKEY\n"
    "  \"P\", 106, VIRTKEY, CONTROL\n"
    "  VK_F12, 106, VIRTKEY, CONTROL, SHIFT\n"
    "  \"Z\", 120, VIRTKEY, CONTROL\n"
    "  VK_BACK, 120, VIRTKEY, ALT\n"
    "  VK_BACK, 121, VIRTKEY, CONTROL\n"
    "  \"Z\", 121, VIRTKEY, CONTROL, SHIFT\n"
    "  \"X\", 122, VIRTKEY, CONTROL\n"
    "  VK_DELETE, 122, VIRTKEY, SHIFT\n"
    "  \"C\", 123, VIRTKEY, CONTROL\n"
    "  VK_INSERT, 123, VIRTKEY, CONTROL\n"
    "  \"V\", 124, VIRTKEY, CONTROL\n"
    "  VK_INSERT, 124, VIRTKEY, SHIFT\n"
    "  VK_DELETE, 125, VIRTKEY\n"
    "  VK_BACK, 125, VIRTKEY\n"
    "  \"D\", 126, VIRTKEY, CONTROL\n"
    "  VK_F5, 128, VIRTKEY\n"
    "  VK_F3, 138, VIRTKEY\n"
    "  VK_F2, 140, VIRTKEY\n"
    "  VK_NEXT, 162, VIRTKEY, SHIFT\n"
    "  VK_PRIOR, 163, VIRTKEY, SHIFT\n"
    "  \"F\", 174, VIRTKEY, CONTROL\n"
    "  \"B\", 175, VIRTKEY, CONTROL\n"
    "  \"V\", 176, VIRTKEY, CONTROL, SHIFT\n"
    "  \"T\", 177, VIRTKEY, CONTROL, SHIFT\n"
    "  \"N\", 178, VIRTKEY, CONTROL, SHIFT\n"
    "  \"C\", 179, VIRTKEY, CONTROL, SHIFT\n"
    "  \"U\", 181, VIRTKEY, CONTROL, SHIFT\n"
    "  VK_UP, 188, VIRTKEY, SHIFT\n"
    "  VK_DOWN, 189, VIRTKEY, SHIFT\n"
    "  \"A\", 182, VIRTKEY, CONTROL\n"
    "  VK_NUMPAD5, 182, VIRTKEY, CONTROL\n"
    "  VK_F4, 190, VIRTKEY\n"
    "  VK_RIGHT, 191, VIRTKEY, SHIFT\n"
    "  VK_TAB, 191, VIRTKEY\n"
    "  VK_LEFT, 192, VIRTKEY, SHIFT\n"
    "  VK_TAB, 192, VIRTKEY, SHIFT\n"
    "  VK_F9, 193, VIRTKEY\n"
    "  VK_F9, 194, VIRTKEY, SHIFT\n"
    "  \"Z\", 206, VIRTKEY, ALT\n"
    "  VK_F1, 212, VIRTKEY\n"
    "  VK_UP, 501, VIRTKEY\n"
    "  VK_DOWN, 502, VIRTKEY\n"
    "  VK_PRIOR, 503, VIRTKEY\n"
    "  VK_NEXT, 504, VIRTKEY\n"
    "  VK_LEFT, 505, VIRTKEY\n"
    "  VK_RIGHT, 506, VIRTKEY\n"
    "  VK_HOME, 507, VIRTKEY\n"
    "  VK_END, 508, VIRTKEY\n"
    "  VK_HOME, 509, VIRTKEY, CONTROL\n"
    "  VK_END, 510, VIRTKEY, CONTROL\n"
    "  VK_RIGHT, 511, VIRTKEY, CONTROL\n"
    "  VK_LEFT, 512, VIRTKEY, CONTROL\n"
    "  VK_F11, 10001, VIRTKEY, SHIFT\n"
    "  VK_F11, 10002, VIRTKEY\n"
    "  \"Y\", 10012, VIRTKEY, CONTROL\n"
    "  \"J\", 10013, VIRTKEY, CONTROL\n"
    "  VK_F3, 10016, VIRTKEY, SHIFT\n"
    "  VK_F4, 10019, VIRTKEY, SHIFT\n"
    "  \"G\", 10101, VIRTKEY, CONTROL\n"
    "  \"G\", 10102, VIRTKEY, CONTROL, SHIFT\n"
    "  VK_F7, 10104, VIRTKEY\n"
    "  VK_F6, 10106, VIRTKEY\n"
    "  VK_F10, 10116, VIRTKEY\n"
    "  VK_F10, 10117, VIRTKEY, SHIFT\n"
    "  \"E\", 10201, VIRTKEY, CONTROL\n"
    "  \"R\", 10202, VIRTKEY, CONTROL\n"
    "  \"A\", 10750, VIRTKEY, CONTROL, SHIFT\n"
    "  \"O\", 10751, VIRTKEY, CONTROL, SHIFT\n"
    "  \"P\", 10756, VIRTKEY, CONTROL, SHIFT\n"
    "  \"D\", 10759, VIRTKEY, CONTROL, SHIFT\n"
    "  \"W\", 10760, VIRTKEY, CONTROL, SHIFT\n"
    "  \"B\", 10761, VIRTKEY, CONTROL, SHIFT\n"
    "  \"S\", 10763, VIRTKEY, CONTROL, SHIFT\n"
    "END\n";

// The name here repeats the one in the script's ACCELERATORS line, so rename both together. The
// length leaves out the terminating zero and is right only while kAccelerators is an array: as a
// pointer, sizeof would measure the pointer instead of the text.
const win::DataResource kAcceleratorData[] = {
    {win::RT_ACCELERATOR, "quorvelAccs", kAccelerators, sizeof kAccelerators - 1},
};

}  // namespace

const win::ResourceTable& AcceleratorResources() {
  // The first pair, null and 0, stands for an empty string list; the second gives the data entries
  // and their count, here 1, which follows the array when entries are added. The table is built on
  // the first call and lives until the program ends, so callers may keep the reference and have
  // nothing to free.
  static const win::ResourceTable table{nullptr, 0, kAcceleratorData,
                                        sizeof kAcceleratorData / sizeof kAcceleratorData[0]};
  return table;
}

}  // namespace resources
