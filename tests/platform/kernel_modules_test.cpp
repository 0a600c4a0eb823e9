/*
 * Follows modules from registration to the use of their resources, and checks how file titles are
 * cut from paths. A module handle from RegisterModule gets tables through AddModuleResources;
 * FindResource then picks an entry, LoadResource makes a global block of it, LockResource gives
 * its bytes and FreeResource counts the uses down. The tests share the constant tables but
 * register modules under names of their own.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/kernel/kernel.h"
#include "platform/kernel/memory_testing.h"

using namespace win;

namespace {

const StringResource kStrings[] = {{1, "Hello"}, {247, "No more handles left (Out of Memory)"}};
const BYTE kBlob[] = {1, 2, 3, 4, 5};
const char kNamed[] = "named data";
const DataResource kData[] = {
    {RT_RCDATA, MAKEINTRESOURCE(257), kBlob, sizeof kBlob},
    {RT_RCDATA, "Template", kNamed, sizeof kNamed},
    {"CUSTOM", "Item", kBlob, 2},
    {RT_RCDATA, MAKEINTRESOURCE(258), nullptr, 0},
};
// The counts 2 and 4 are written by hand and must change with the arrays above.
const ResourceTable kTable = {kStrings, 2, kData, 4};

TEST(Modules, RegisterFindAndFileName) {
  HINSTANCE app = RegisterModule("QUORVEL", "C:\\QUORVEL\\QUORVEL.EXE");
  HINSTANCE lib = RegisterModule("KESTRAN", "C:\\QUORVEL\\KESTRAN.DLL");
  ASSERT_NE(app, 0);
  ASSERT_NE(lib, 0);
  EXPECT_NE(app, lib);
  EXPECT_EQ(RegisterModule("quorvel", nullptr), app);  // the same module
  EXPECT_EQ(GetModuleHandle("Kestran"), lib);
  EXPECT_EQ(GetModuleHandle("kestran.dll"), lib);
  EXPECT_EQ(GetModuleHandle("NOSUCH"), 0);
  EXPECT_EQ(GetModuleHandle(MAKEINTRESOURCE(app)), app);
  char buf[64];
  // The result counts characters without the closing zero: the path is 22 long. With a size of 5,
  // four characters and the zero fit, leaving "C:\Q".
  EXPECT_EQ(GetModuleFileName(app, buf, sizeof buf), 22);
  EXPECT_STREQ(buf, "C:\\QUORVEL\\QUORVEL.EXE");
  EXPECT_EQ(GetModuleFileName(app, buf, 5), 4);
  EXPECT_STREQ(buf, "C:\\Q");
  EXPECT_EQ(GetModuleFileName(0x7777, buf, sizeof buf), 0);
}

TEST(Modules, LoadStringTruncatesToTheBuffer) {
  HINSTANCE m = RegisterModule("STRINGS", "S.EXE");
  AddModuleResources(m, kTable);
  struct Case {
    UINT id;
    int size;
    int result;
    const char* text;
  } cases[] = {
      {1, 32, 5, "Hello"}, {1, 6, 5, "Hello"}, {1, 5, 4, "Hell"},
      {1, 1, 0, ""},       {2, 32, 0, ""},     {247, 8, 7, "No more"},
  };
  for (const Case& c : cases) {
    char buf[32];
    // Filling with 'x' makes a missing closing zero show up in the comparison below. A size of 6
    // just holds "Hello"; a size of 5 cuts it to "Hell".
    std::memset(buf, 'x', sizeof buf);
    EXPECT_EQ(LoadString(m, c.id, buf, c.size), c.result) << c.id << " " << c.size;
    EXPECT_STREQ(buf, c.text);
  }
  EXPECT_EQ(LoadString(0, 1, nullptr, 0), 0);
  // A later table adds and replaces.
  const StringResource more[] = {{1, "Bye"}, {2, "Two"}};
  // The second table replaces string 1 and adds string 2, while 247 from the first table stays
  // reachable.
  AddModuleResources(m, ResourceTable{more, 2, nullptr, 0});
  char buf[16];
  LoadString(m, 1, buf, sizeof buf);
  EXPECT_STREQ(buf, "Bye");
  LoadString(m, 247, buf, sizeof buf);
  EXPECT_STREQ(buf, "No more handles");
}

TEST(Modules, DataResourcesByNumberAndName) {
  HINSTANCE m = RegisterModule("DATA", "D.EXE");
  HINSTANCE other = RegisterModule("OTHER", "O.EXE");
  AddModuleResources(m, kTable);
  HRSRC byId = FindResource(m, MAKEINTRESOURCE(257), RT_RCDATA);
  ASSERT_NE(byId, 0);
  EXPECT_EQ(FindResource(m, "#257", RT_RCDATA), byId);
  EXPECT_EQ(FindResource(m, MAKEINTRESOURCE(257), RT_BITMAP), 0);
  EXPECT_EQ(FindResource(other, MAKEINTRESOURCE(257), RT_RCDATA), 0);  // one table per module
  HRSRC byName = FindResource(m, "TEMPLATE", RT_RCDATA);
  ASSERT_NE(byName, 0);
  EXPECT_NE(byName, byId);
  EXPECT_NE(FindResource(m, "item", "custom"), 0);
  EXPECT_EQ(FindResource(m, "Missing", RT_RCDATA), 0);
  EXPECT_EQ(SizeofResource(m, byId), sizeof kBlob);
  EXPECT_EQ(SizeofResource(m, byName), sizeof kNamed);

  // Blocks are compared with this starting count, so those already alive do not matter.
  size_t blocks = win::testing::LiveGlobalBlockCount();
  HGLOBAL h = LoadResource(m, byId);
  ASSERT_NE(h, 0);
  // The second load returns the same handle and adds a use, so two frees are needed: the first
  // leaves the block alive, the second releases it, and a third reports failure by a nonzero
  // result.
  EXPECT_EQ(LoadResource(m, byId), h);  // loaded once, used twice
  auto* p = static_cast<const BYTE*>(LockResource(h));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(std::memcmp(p, kBlob, sizeof kBlob), 0);
  EXPECT_EQ(FreeResource(h), 0);
  EXPECT_EQ(win::testing::LiveGlobalBlockCount(), blocks + 1);
  EXPECT_EQ(FreeResource(h), 0);  // the last use, even though still locked
  EXPECT_EQ(win::testing::LiveGlobalBlockCount(), blocks);
  EXPECT_NE(FreeResource(h), 0);

  HGLOBAL named = LoadResource(m, byName);
  EXPECT_STREQ(static_cast<const char*>(LockResource(named)), "named data");
  UnlockResource(named);
  FreeResource(named);
  HRSRC empty = FindResource(m, MAKEINTRESOURCE(258), RT_RCDATA);
  EXPECT_EQ(SizeofResource(m, empty), 0u);
  HGLOBAL e = LoadResource(m, empty);
  // An entry of size 0 still loads to a valid handle, so 0 can mean failure alone.
  EXPECT_NE(e, 0);
  FreeResource(e);
  // The resource's block was released above, so this load has to allocate again and meets the
  // forced failure. The reset keeps that failure from reaching later tests.
  win::testing::FailGlobalAllocAfter(0);
  EXPECT_EQ(LoadResource(m, byId), 0);
  win::testing::ResetMemoryTesting();
}

TEST(Modules, GetFileTitle) {
  struct Case {
    const char* path;
    int result;
    const char* title;
  } cases[] = {
      {"C:\\MODELS\\PLANT.QVD", 0, "PLANT.QVD"},
      {"models/plant.qvd", 0, "plant.qvd"},
      {"A:PLANT.QVD", 0, "PLANT.QVD"},
      {"PLANT.QVD", 0, "PLANT.QVD"},
      {"C:\\MODELS\\", -1, ""},
      {"C:", -1, ""},
      {"", -1, ""},
      {"C:\\*.QVD", -1, ""},
  };
  for (const Case& c : cases) {
    char buf[32] = "";
    int r = GetFileTitle(c.path, buf, sizeof buf);
    // Only the sign of a negative result matters here, so each one is folded to -1.
    EXPECT_EQ(r < 0 ? -1 : r, c.result) << c.path;
    if (r == 0) {
      EXPECT_STREQ(buf, c.title);
    }
  }
  char small[4];
  // "PLANT.QVD" has 9 characters, and with the closing zero the size needed is 10.
  EXPECT_EQ(GetFileTitle("C:\\PLANT.QVD", small, sizeof small), 10);
}

}  // namespace
