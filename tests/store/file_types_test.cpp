/*
 * Checks the file type table against a copy written out by hand. A type given alone must produce
 * its filter text, extension and index, and must be found again from that index; a mask of several
 * types must list them in table order. Masks that match no row, and requests for one extension
 * from several types, must yield nothing. Where the resource text header exists, a separate test
 * loads a dialog template from the installed resources and looks for two of its items.
 */
#include "store/file_types.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace store {
namespace {

// The table by hand: type, filter text, extension, in dialog order.
struct Row {
  // Compared as a whole value: 0x00010000 and 0x80010000 differ only in the top bit, yet are
  // separate rows with separate extensions.
  uint32_t type;
  // A '|' stands where the built filter has a zero byte, because a real zero would end this C
  // string early.
  const char* filter;
  const char* extension;
};
// The order counts, since rows are compared with FileTypeRows() by position. It is not numeric:
// 0x0008 comes second and 0x4000 seventh.
const Row kExpected[] = {
    {0x0001, "Diagram Files(*.RLD)|*.rld|", "RLD"},
    {0x0008, "Dravelin 3.0 Diagram(*.RLD)|*.rld|", "RLD"},
    {0x0002, "Dravelin Page(*.RLP)|*.rlp|", "RLP"},
    {0x0004, "Dravelin Page and Subpages(*.RLP)|*.rlp|", "RLP"},
    {0x0010, "Quorvel Diagram Files(*.QVD)|*.qvd|", "QVD"},
    {0x0020, "Quorvel Page Files(*.QVP)|*.qvp|", "QVP"},
    {0x4000, "Master Page Files(*.MSP)|*.msp|", "MSP"},
    {0x0040, "Text File(*.TXT)|*.txt|", "TXT"},
    {0x0080, "Text by Delimiters(*.TXT)|*.txt|", "TXT"},
    {0x0100, "Text by Block Count(*.TXT)|*.txt|", "TXT"},
    {0x0200, "Windows MetaFile(*.WMF)|*.wmf|", "WMF"},
    {0x0400, "Selection as Windows MetaFile(*.WMF)|*.wmf|", "WMF"},
    {0x0800, "Windows Bitmap(*.BMP)|*.bmp,*.dib|", "BMP"},
    {0x1000, "Selection as Windows Bitmap(*.BMP)|*.bmp,*.dib|", "BMP"},
    {0x8000, "Quorvel 3.5 Diagram Files (*.qvd)|*.qvd|", "QVD"},
    {0x00010000, "AML Files(*.AML)|*.aml|", "AML"},
    {0x00020000, "IDL Files(*.IDL)|*.idl|", "IDL"},
    {0x00040000, "SML Files(*.SML)|*.sml|", "SML"},
    {0x00080000, "Data Dictionary Files(*.DAT)|*.dat|", "DAT"},
    {0x00100000, "Cost Data Files(*.ABC)|*.abc|", "ABC"},
    {0x00200000, "Glossary Files(*.GLS)|*.gls|", "GLS"},
    {0x00400000, "Dictionary Export Files(*.DDX)|*.ddx|", "DDX"},
    {0x00800000, "Node Tree Files(*.NDT)|*.ndt|", "NDT"},
    {0x01000000, "Master Page Files(*.MSP)|*.msp|", "MSP"},
    {0x02000000, "DIDov Files (*.EZA)|*.eza|", "EZA"},
    {0x04000000, "Export Data Base (*.EXP)|*.exp|", "EXP"},
    {0x08000000, "Integration Matrix Files(*.IMF)|*.imf|", "IMF"},
    {0x10000000, "SQL Files(*.SQL)|*.sql|", "SQL"},
    {0x20000000, "CML Files(*.CML)|*.cml|", "CML"},
    {0x40000000, "OWR Export|*.win|", "WIN"},
    {0x80010000, "VWF Output Files(*.cdl)|*.cdl|", "CDL"},
    {0x80020000, "DariVaz Output Files(*.csv)|*.csv|", "CSV"},
    {0x80040000, "DariVaz Output Files(*.wk1)|*.wk1|", "WK1"},
    {0x80080000, "ZRA Output Files(*.out)|*.out|", "OUT"},
    {0x80100000, "DariVaz Output Files(*.mod)|*.mod|", "MOD"},
};

// Works on its own copy and keeps the length: "A|*.a|" becomes "A", zero, "*.a", zero.
std::string Zeroed(std::string text) {
  for (char& ch : text)
    if (ch == '|') ch = '\0';
  return text;
}

TEST(FileTypes, EveryRowAloneGivesItsFilterAndExtension) {
  // The loop below indexes both tables with the same i, so a row added to only one of them must
  // stop the build.
  static_assert(sizeof kExpected / sizeof kExpected[0] == kFileTypeCount);
  for (int i = 0; i < kFileTypeCount; ++i) {
    const Row& row = kExpected[i];
    EXPECT_EQ(FileTypeRows()[i].type, row.type) << i;
    std::string filter, extension;
    // Starts at a value no row should give, so the later check for 1 proves that the index was
    // written.
    uint32_t index = 99;
    // The same value serves as mask and as default type, so the only entry offered is also the
    // default and gets index 1, counting from 1.
    EXPECT_EQ(BuildFileFilter(&filter, &extension, &index, row.type, row.type), 1) << row.type;
    // One more zero byte follows the last pattern, the double zero that ends a Windows dialog
    // filter list. The string comparison includes the embedded zeros.
    EXPECT_EQ(filter, Zeroed(row.filter) + std::string(1, '\0')) << row.type;
    EXPECT_EQ(extension, row.extension) << row.type;
    EXPECT_EQ(index, 1u);
    std::string dotted;
    EXPECT_EQ(DefaultExtensionForType(&dotted, row.type), 1);
    EXPECT_EQ(dotted, std::string(".") + row.extension);
    EXPECT_EQ(TypeFromFilterIndex(row.type, 1), row.type);
  }
}

TEST(FileTypes, MasksListInTableOrder) {
  std::string filter, extension;
  uint32_t index = 0;
  // Mask 0x11 offers 0x1 and then 0x10; the default 0x10 is therefore entry 2, and the extension
  // follows the default, not the first entry.
  ASSERT_EQ(BuildFileFilter(&filter, &extension, &index, 0x11, 0x10), 1);
  EXPECT_EQ(filter, Zeroed("Diagram Files(*.RLD)|*.rld|Quorvel Diagram Files(*.QVD)|*.qvd|") +
                        std::string(1, '\0'));
  EXPECT_EQ(index, 2u);
  EXPECT_EQ(extension, "QVD");
  EXPECT_EQ(TypeFromFilterIndex(0x11, 1), 0x1u);
  EXPECT_EQ(TypeFromFilterIndex(0x11, 2), 0x10u);
  // An index past the last entry offered gives type 0.
  EXPECT_EQ(TypeFromFilterIndex(0x11, 3), 0u);
  // A default type the mask does not offer: index 0, no extension.
  ASSERT_EQ(BuildFileFilter(&filter, &extension, &index, 0x11, 0x20), 1);
  EXPECT_EQ(index, 0u);
  EXPECT_EQ(extension, "");
  // Low and high words together: the exchange formats after the engine's.
  EXPECT_EQ(TypeFromFilterIndex(0x00030020, 1), 0x20u);
  // The mask splits into 0x20, 0x00010000 and 0x00020000, so the last of them is entry 3.
  EXPECT_EQ(TypeFromFilterIndex(0x00030020, 3), 0x00020000u);
  // The top bit of the high word selects the outputs instead.
  EXPECT_EQ(TypeFromFilterIndex(0x80090000, 1), 0x80010000u);
  EXPECT_EQ(TypeFromFilterIndex(0x80090000, 2), 0x80080000u);
  EXPECT_EQ(TypeFromFilterIndex(0x80090000, 3), 0u);
  // Types without strings (0x2000, the reserved outputs) add nothing.
  EXPECT_EQ(BuildFileFilter(&filter, nullptr, nullptr, 0x2000, 0x2000), 0);
  EXPECT_EQ(BuildFileFilter(&filter, nullptr, nullptr, 0x80200000, 0), 0);
}

TEST(FileTypes, DefaultExtensionNeedsOneType) {
  // The old content shows that a refused call empties the string instead of leaving it alone.
  std::string text = "x";
  EXPECT_EQ(DefaultExtensionForType(&text, 0x11), 0);
  EXPECT_EQ(text, "");
  EXPECT_EQ(DefaultExtensionForType(&text, 0), 0);
  // A single bit is not enough; the type must also have a row.
  EXPECT_EQ(DefaultExtensionForType(&text, 0x2000), 0);
  EXPECT_EQ(DefaultExtensionForType(&text, 0x40), 1);
  EXPECT_EQ(text, ".TXT");
}

}  // namespace
}  // namespace store

#if __has_include("platform/user/resource_text.h")
#include "platform/kernel/kernel.h"
#include "platform/user/resource_text.h"
#include "resources/program_resources.h"

namespace store {
namespace {

TEST(FileDialogTemplate, ImportExportTemplateParsesWithItsFormatList) {
  win::HINSTANCE program = resources::InstallProgramResources();
  win::HRSRC res = win::FindResource(program, win::MAKEINTRESOURCE(600), win::RT_DIALOG);
  ASSERT_NE(res, 0);
  win::HGLOBAL mem = win::LoadResource(program, res);
  const char* text = static_cast<const char*>(win::LockResource(mem));
  ASSERT_NE(text, nullptr);
  win::detail::DialogTemplate t;
  std::string error;
  // The size is passed explicitly, because building the string from the pointer alone would stop
  // at the first zero byte.
  ASSERT_TRUE(win::detail::ParseDialogTemplate(
      std::string(text, win::SizeofResource(program, res)), &t, &error))
      << error;
  win::FreeResource(mem);
  EXPECT_EQ(t.caption, "Import/Export");
  bool format = false, list = false;
  for (const auto& item : t.items) {
    // Text and id must match on the same item; |= keeps a match found earlier in the list.
    format |= item.text == "&Format:" && item.id == 1089;
    list |= item.className == "COMBOBOX" && item.id == 1136;
  }
  EXPECT_TRUE(format);
  EXPECT_TRUE(list);
}

}  // namespace
}  // namespace store
#endif
