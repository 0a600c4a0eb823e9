// Strings and data of the native document files and of opening, loading
// and saving documents.
#include <cstdint>

#include "resources/program_resources.h"

namespace resources {

namespace {

const win::StringResource kNativeStrings[] = {
    {46, "There is a data structure error in the input file."},
    {47, "An illegal structure block name was read."},
    {71, "Create failure"},
    {90, "Insufficient free objects to read page(s)"},
    {191, "Click on desired page."},
    {300, "Quorvel"},
    {4373, "Can't save to a read-only file"},
    {4374, "Can't save to a hidden file"},
    {4375, "Can't save to a system file"},
    {4376, "Can't save to a sub-directory file"},
    {4416, "Do you want to save your changes?"},
};

// RCDATA 260: the arrowheads of connectors in files older than version 25,
// rows of {old style, new style, clip flag} ended by -1.
#define ROW(o, n) static_cast<uint8_t>(o), 0, static_cast<uint8_t>(n), 0, 0, 0
const uint8_t kArrowheadRows[] = {
    ROW(0, 1),   ROW(1, 4),   ROW(2, 6),   ROW(3, 3),   ROW(4, 7),  ROW(5, 8),  ROW(6, 10),
    ROW(7, 11),  ROW(8, 9),   ROW(9, 2),   ROW(10, 5),  ROW(11, 2), ROW(12, 2), ROW(13, 2),
    ROW(14, 2),  ROW(15, 0),  ROW(16, 8),  ROW(17, 15), ROW(18, 15),
    0xFF, 0xFF, 0, 0, 0, 0,
};
#undef ROW
// RCDATA 261: the flags of such connectors (0x04 standard, 0x08 locked).
const uint8_t kArrowheadFlags[] = {12, 0, 0, 0};

const win::DataResource kNativeData[] = {
    {win::RT_RCDATA, win::MAKEINTRESOURCE(260), kArrowheadRows, sizeof kArrowheadRows},
    {win::RT_RCDATA, win::MAKEINTRESOURCE(261), kArrowheadFlags, sizeof kArrowheadFlags},
};

}  // namespace

const win::ResourceTable& NativeResources() {
  static const win::ResourceTable table{kNativeStrings,
                                        sizeof kNativeStrings / sizeof kNativeStrings[0],
                                        kNativeData, sizeof kNativeData / sizeof kNativeData[0]};
  return table;
}

}  // namespace resources
