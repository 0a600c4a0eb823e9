// The menu bars, cursors, icons and menu strings as the window layer loads
// them: every bar parses, every named cursor and icon is found by name, and
// their images are well-formed 32 x 32 pictures with their hot spots.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/user/user.h"
#include "resources/program_resources.h"
#include "shell/string_loader.h"
#include "tests/harness/harness.h"

using namespace win;

namespace {

// The tests check the installed resources from two sides: through the ordinary loading calls, and
// as raw bytes decoded by hand. The fixture installs the resources before each test and keeps the
// module handle that the lookups need. For cursors and icons, GroupImage reads the group's
// directory through Bytes, takes the image's ordinal from it, and calls Bytes again for the image,
// whose header and masks the tests then check. Menus are loaded by number and compared as text,
// and menu strings are read through the shell's string loader.
const char* const kCursorNames[] = {
    "xhair_cur",     "connector_cur", "box_cur",      "rounded_box_cur", "elipse_cur",
    "polygon_cur",   "line_cur",      "reg_polygon_cur", "wedge_cur",    "picture_cur",
    "label_cur",     "fingers_cur",   "dotpick_cur",  "drag_cur",        "formgrp_cur",
    "group_cur",     "palette_cur",   "text_cur",     "polyedit_cur",    "textboxedit_cur",
    "zoomregion_cur"};

// Copies the resource out before freeing it, so the result stays valid on its own. A name that
// isn't found gives an empty vector, which the size checks of the callers then report.
std::vector<uint8_t> Bytes(HINSTANCE instance, LPCSTR name, LPCSTR type) {
  HRSRC res = FindResource(instance, name, type);
  if (!res) return {};
  HGLOBAL mem = LoadResource(instance, res);
  const auto* p = static_cast<const uint8_t*>(LockResource(mem));
  std::vector<uint8_t> out(p, p + SizeofResource(instance, res));
  UnlockResource(mem);
  FreeResource(mem);
  return out;
}

// Reads are little-endian: the bytes 28 00 give 0x0028. Neither helper checks bounds, so the
// vector must reach at + 1 here and at + 3 in U32.
uint32_t U16(const std::vector<uint8_t>& b, size_t at) { return b[at] | (b[at + 1] << 8); }
uint32_t U32(const std::vector<uint8_t>& b, size_t at) { return U16(b, at) | (U16(b, at + 2) << 16); }

// The image a group resource names, after checking the group's directory.
std::vector<uint8_t> GroupImage(HINSTANCE instance, const char* name, bool icon) {
  // 14 and 12 are the group types, each 11 above RT_ICON (3) and RT_CURSOR (1). A group with one
  // picture takes 20 bytes: a 6-byte header and one 14-byte entry.
  std::vector<uint8_t> group = Bytes(instance, name, MAKEINTRESOURCE(icon ? 14 : 12));
  EXPECT_EQ(group.size(), 20u) << name;
  if (group.size() != 20) return {};
  // The header's second word tells icons (1) from cursors (2), and its third is the number of
  // entries.
  EXPECT_EQ(U16(group, 2), icon ? 1u : 2u);
  EXPECT_EQ(U16(group, 4), 1u);
  // Within the entry the image's byte count is at 6 + 8 = 14 and its ordinal at 6 + 12 = 18.
  uint32_t size = U32(group, 14);
  uint16_t ordinal = static_cast<uint16_t>(U16(group, 18));
  std::vector<uint8_t> image = Bytes(instance, MAKEINTRESOURCE(ordinal), icon ? RT_ICON : RT_CURSOR);
  EXPECT_EQ(image.size(), size) << name;
  return image;
}

class ProgramResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override { instance = resources::InstallProgramResources(); }
  harness::Session session;
  HINSTANCE instance = 0;
};

TEST_F(ProgramResourcesTest, NamedCursorsAreDrawnWithTheirHotSpots) {
  for (const char* name : kCursorNames) {
    EXPECT_NE(LoadCursor(instance, name), 0) << name;
    std::vector<uint8_t> image = GroupImage(instance, name, false);
    // Hot spot, bitmap header, two palette colours, then an XOR and an AND mask of 32 rows by 4
    // bytes: 308 bytes in all. The ASSERT also guards the indexing below.
    ASSERT_EQ(image.size(), 4u + 40 + 8 + 128 + 128) << name;
    uint32_t hx = U16(image, 0), hy = U16(image, 2);
    EXPECT_LT(hx, 32u);
    EXPECT_LT(hy, 32u);
    // The hot spot's 4 bytes shift the header fields, so width is at 8 and bit count at 18. The
    // height reads 64 because it counts both masks.
    EXPECT_EQ(U32(image, 4), 40u);
    EXPECT_EQ(U32(image, 8), 32u);
    EXPECT_EQ(U32(image, 12), 64u);
    EXPECT_EQ(U16(image, 18), 1u);
    // Something is drawn: some opaque black pixels and transparent ones.
    int opaque = 0, clear = 0, black = 0;
    for (int row = 0; row < 32; ++row)
      for (int bit = 0; bit < 32; ++bit) {
        // Row 1, bit 9 is in byte 52 + 4 + 1 = 57 of the XOR mask and byte 185 of the AND mask,
        // under 0x40.
        size_t xorAt = 52 + row * 4 + bit / 8, andAt = 52 + 128 + row * 4 + bit / 8;
        bool a = image[andAt] & (0x80 >> (bit % 8));
        bool x = image[xorAt] & (0x80 >> (bit % 8));
        // A clear AND bit replaces the screen pixel, with black if the XOR bit is clear too. AND
        // set with XOR clear leaves the screen as it is; both set would invert it, and that pixel
        // is in none of the counts.
        if (!a) ++opaque;
        if (a && !x) ++clear;
        if (!a && !x) ++black;
      }
    EXPECT_GT(black, 10) << name;
    EXPECT_GT(clear, 400) << name;
    EXPECT_GT(opaque, 20) << name;
  }
  // Upper case here and lower case in the list name the same cursor, since resource names ignore
  // case.
  std::vector<uint8_t> xhair = GroupImage(instance, "XHAIR_CUR", false);
  ASSERT_FALSE(xhair.empty());
  EXPECT_EQ(U16(xhair, 0), 15u);
  EXPECT_EQ(U16(xhair, 2), 15u);
  EXPECT_EQ(LoadCursor(instance, "no_such_cur"), 0);
  // The three of the system come from the system.
  EXPECT_NE(LoadCursor(0, IDC_ARROW), 0);
  EXPECT_NE(LoadCursor(0, IDC_IBEAM), 0);
  EXPECT_NE(LoadCursor(0, IDC_WAIT), 0);
}

TEST_F(ProgramResourcesTest, WindowClassIconsAreSixteenColourPictures) {
  for (const char* name : {"Quorvel", "QuorvelPage"}) {
    EXPECT_NE(LoadIcon(instance, name), 0) << name;
    std::vector<uint8_t> image = GroupImage(instance, name, true);
    // An icon has no hot spot, so the header starts at 0. Sixteen colours take 64 bytes, 32 rows
    // of 4-bit pixels take 512, and the AND mask takes 128: 744 in all.
    ASSERT_EQ(image.size(), 40u + 64 + 512 + 128) << name;
    EXPECT_EQ(U32(image, 4), 32u);
    EXPECT_EQ(U32(image, 8), 64u);
    EXPECT_EQ(U16(image, 14), 4u);
    int opaque = 0;
    // Starts at byte 616, the AND mask, and counts its clear bits as opaque pixels.
    for (size_t i = 40 + 64 + 512; i < image.size(); ++i)
      for (int bit = 0; bit < 8; ++bit) opaque += (image[i] & (0x80 >> bit)) ? 0 : 1;
    EXPECT_GT(opaque, 200) << name;
  }
}

TEST_F(ProgramResourcesTest, MenuBarsParseWithTheirPopups) {
  struct Bar { uint16_t id; std::vector<std::string> titles; };
  const Bar bars[] = {
      {256, {"&File", "&Edit", "&Create", "&Modify", "&Quorvel", "&Select", "&View", "&Window", "&Help"}},
      {10000, {"&File", "&Edit", "&Create", "&Glossary", "&Modify", "&Select", "&View", "&Dictionary",
               "&Window", "&Help"}},
      {10200, {"&File", "&Edit", "&Create", "&Glossary", "&Modify", "&Select", "&View", "&Dictionary",
               "&Window", "&Help"}},
      {10500, {"&File", "&Edit", "&Create", "&Modify", "&Select", "&View", "&Window", "&Help"}},
  };
  for (const Bar& bar : bars) {
    HMENU menu = LoadMenu(instance, MAKEINTRESOURCE(bar.id));
    ASSERT_TRUE(menu) << bar.id;
    EXPECT_EQ(harness::MenuItems(menu), bar.titles) << bar.id;
    // The menu is attached to no window, so nothing else would destroy it.
    DestroyMenu(menu);
  }
  HMENU generic = LoadMenu(instance, MAKEINTRESOURCE(256));
  // The literal is split after \x08 because C is a hex digit and would otherwise be taken into the
  // escape; the same holds for F2 below.
  EXPECT_EQ(harness::MenuText(generic, 101), "&New\x08" "Ctrl+N");
  EXPECT_EQ(harness::MenuText(generic, 140), "&Turn On Text\x08" "F2");
  EXPECT_EQ(harness::MenuText(generic, 215), "&About Quorvel...");
  // Positions count from 0, so 7 is the &Window popup of bar 256. It belongs to the bar and goes
  // with it in DestroyMenu.
  EXPECT_EQ(harness::MenuItems(GetSubMenu(generic, 7)),
            (std::vector<std::string>{"&Cascade", "&Tile", "Arrange &Icons"}));
  DestroyMenu(generic);
}

TEST_F(ProgramResourcesTest, MenuStringsExist) {
  for (uint16_t id = 8449; id <= 8470; ++id) EXPECT_FALSE(shell::LoadResString(id).empty()) << id;
  for (uint16_t id = 2048; id <= 2052; ++id) EXPECT_FALSE(shell::LoadResString(id).empty()) << id;
  EXPECT_EQ(shell::LoadResString(8462), "Show Regi&ons");
  EXPECT_EQ(shell::LoadResString(2052), "Set Future");
}

}  // namespace
