/*
 * Checks how settings travel between the program's structures and quorvel.ini, in both directions.
 * Tests put text into the file and read it through the settings functions, or write settings and
 * look at the raw text with the profile API. The structures returned by the getters are shared by
 * the whole process, so the fixture resets them around each test. The reset leaves the file alone,
 * which the round trip test depends on. Other tests cover the default text, the built-in values
 * and the help file path.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/kernel/kernel.h"
#include "resources/program_resources.h"
#include "shell/page_attributes.h"
#include "shell/settings.h"
#include "shell/settings_values.h"

namespace {

using namespace shell;

class SettingsTest : public testing::Test {
 protected:
  void SetUp() override {
    // Section names, key names and default strings are looked up by id, so the resources are
    // installed before any setting is touched.
    resources::InstallProgramResources();
    ResetSettingsToDefaults();
  }
  void TearDown() override { ResetSettingsToDefaults(); }

  // QUORVEL_WINDIR must be set, since a string cannot be built from the null that getenv would
  // return.
  static std::string IniPath() { return std::string(std::getenv("QUORVEL_WINDIR")) + "/quorvel.ini"; }
  static std::string IniText() {
    // Binary mode keeps carriage returns and any NUL bytes, which the default text test looks for.
    std::ifstream in(IniPath(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static void WriteIni(const std::string& text) {
    // Opening for output truncates, so the given text replaces the whole file.
    std::ofstream out(IniPath(), std::ios::binary);
    out << text;
  }
  // Goes around the settings functions to show the stored text itself. The marker tells an absent
  // key apart from one with an empty value.
  static std::string Raw(const char* section, const char* key) {
    char buffer[256] = {};
    win::GetPrivateProfileString(section, key, "<missing>", buffer, sizeof buffer, "quorvel.ini");
    return buffer;
  }
};

TEST_F(SettingsTest, LongsAreWrittenInHexAndReadWithOrWithoutThePrefix) {
  WriteSettingLong(0x00140000, kSectionDocumentSettings, kKeyRectW);
  EXPECT_EQ(Raw("Document Settings", "RectW"), "0x00140000");
  EXPECT_EQ(ReadSettingLong(kSectionDocumentSettings, kKeyRectW, 7), 0x00140000u);
  WriteSettingLong(0, kSectionDocumentSettings, kKeyRectW);
  EXPECT_EQ(Raw("Document Settings", "RectW"), "00000000");  // "%#.8lx" of 0
  WriteSettingLong(0xFFFFFFFF, kSectionDocumentSettings, kKeyRectH);
  EXPECT_EQ(ReadSettingLong(kSectionDocumentSettings, kKeyRectH, 7), 0xFFFFFFFFu);

  struct Case { const char* text; uint32_t value; };
  // Digits without a prefix are still hexadecimal: "50000" gives 0x50000, which is 327680. Text
  // without a leading hex digit, and empty text, give the default 12345.
  for (Case c : {Case{"0x0", 0}, Case{"00000000", 0}, Case{"0x00050000", 0x50000},
                 Case{"50000", 0x50000}, Case{"0XaBc", 0xABC}, Case{"zz", 12345},
                 Case{"", 12345}}) {
    WriteIni(std::string("[Grid]\r\nGridDotColor=") + c.text + "\r\n");
    EXPECT_EQ(ReadSettingLong(kSectionGrid, kKeyGridDotColor, 12345), c.value) << c.text;
  }
  WriteIni("");
  EXPECT_EQ(ReadSettingLong(kSectionGrid, kKeyGridDotColor, 0x00C0C0C0), 0x00C0C0C0u);
}

TEST_F(SettingsTest, IntegersAndStrings) {
  EXPECT_EQ(ReadSettingInt(kSectionUndo, kKeyUndoLevels, 3), 3);
  WriteSettingInt(12, kSectionUndo, kKeyUndoLevels);
  EXPECT_EQ(Raw("Undo", "UndoLevels"), "12");
  EXPECT_EQ(ReadSettingInt(kSectionUndo, kKeyUndoLevels, 3), 12);
  WriteSettingInt(-12, kSectionUndo, kKeyUndoLevels);
  EXPECT_EQ(Raw("Undo", "UndoLevels"), "-12");  // "%i"

  char buffer[kSettingStringSize];
  // The result is the length of the string, 5 for "Arial". The default is named by a resource id,
  // and id 0 stands for an empty default.
  EXPECT_EQ(ReadSettingString(buffer, kSectionDocumentSettings, kKeyFontName, kDefaultFontNameId), 5);
  EXPECT_STREQ(buffer, "Arial");
  EXPECT_EQ(ReadSettingString(buffer, kSectionDocumentSettings, kKeyFontName, 0), 0);
  WriteSettingString("Times New Roman", kSectionDocumentSettings, kKeyFontName);
  ReadSettingString(buffer, kSectionDocumentSettings, kKeyFontName, kDefaultFontNameId);
  EXPECT_STREQ(buffer, "Times New Roman");

  char section[kSettingStringSize], key[kSettingStringSize];
  // The id's name and the key's text differ here: kKeyBarFontSize loads "FontSize", which has a
  // meaning only together with its section.
  LoadSettingNames(section, kSectionIconBarPreferences, key, kKeyBarFontSize);
  EXPECT_STREQ(section, "Icon Bar Preferences");
  EXPECT_STREQ(key, "FontSize");
}

TEST_F(SettingsTest, LayoutGroupAlsoWritesTheGridSize) {
  // GridSize lives in the Grid section although it is a document setting, so writing the layout
  // group has to touch two sections.
  GetDocumentSettings().GridSize = 6;
  GetDocumentSettings().MarginTop = 99;
  WriteDocumentSettings(kGroupLayout);
  EXPECT_EQ(Raw("Grid", "GridSize"), "6");
  EXPECT_EQ(Raw("Document Settings", "MarginTop"), "99");
  EXPECT_EQ(Raw("Document Settings", "ShowMasterPage"), "1");
  EXPECT_EQ(Raw("Document Settings", "RectW"), "<missing>");  // other groups untouched
  EXPECT_EQ(Raw("Document Settings", "Color1"), "<missing>");
}

TEST_F(SettingsTest, EveryGroupRoundTripsThroughTheFile) {
  DocumentSettings& d = GetDocumentSettings();
  d.RectW = 0x00230000;
  d.WedgeEnd = 90;
  d.ConnSrc = 1;
  d.ConnDst = 0;
  d.ConnCurve = 0x00018000;
  d.LineThick = 0x8000;
  d.FillColor = 9;
  std::strcpy(d.FontName, "Courier New");
  d.PrintPgStruct = 1;
  d.ChartSize = 0x00020003;
  d.MorphCode = 0x11;
  GetDocumentPalette()[3] = 0x00123456;
  // d refers to the live structure, which the reset and the read both change; this copy keeps the
  // values as written.
  DocumentSettings written = d;
  // 0x1FF has the low nine bits set, one for each group to be written.
  WriteDocumentSettings(0x1FF);
  // Without this reset the comparisons would pass even if nothing were read back.
  ResetSettingsToDefaults();
  ReadDocumentSettings();

  EXPECT_EQ(d.RectW, written.RectW);
  EXPECT_EQ(d.WedgeEnd, 90);
  EXPECT_EQ(d.ConnCurve, 0x00018000);
  EXPECT_EQ(d.LineThick, 0x8000);
  EXPECT_EQ(d.FillColor, 9);
  EXPECT_STREQ(d.FontName, "Courier New");
  EXPECT_EQ(d.PrintPgStruct, 1);
  EXPECT_EQ(d.ChartSize, 0x00020003);
  EXPECT_EQ(d.MorphCode, 0x11);
  EXPECT_EQ(GetDocumentPalette()[3], 0x00123456u);
  EXPECT_EQ(d.ConnOrient, 2);  // a head at the source only
}

TEST_F(SettingsTest, ReadingReplacesALoadedDocumentsDefaults) {
  WriteIni(
      "[Document Settings]\r\nRectW=0x00010000\r\nConnSrc=1\r\nConnDst=1\r\nConnOrient=0\r\n"
      "PageVisBorder=0\r\n[Grid]\r\nGridSize=0\r\n"
      "[Brackets]\r\nBracket4Begin=a_very_long_keyword\r\n");
  DocumentSettings& d = GetDocumentSettings();
  // Values left by a diagram must not survive the read: RectH has no key in the file, so it has to
  // return to its default.
  d.RectH = 1;  // as a loaded diagram might leave them
  d.reserved[0] = 5;
  d.reserved[7] = 0;
  ReadDocumentSettings();
  EXPECT_EQ(d.RectW, 0x00010000);
  EXPECT_EQ(d.RectH, 0x00140000);  // the built-in default again
  // The file says 0, but both connector heads are on, which gives 3. With the source head alone
  // the round trip test expects 2.
  EXPECT_EQ(d.ConnOrient, 3);      // from the heads, not from the file
  EXPECT_EQ(d.GridSize, 0);
  EXPECT_EQ(d.reserved[0], 0);
  EXPECT_EQ(d.reserved[7], 30);
  // The key is numbered from 1 and the array from 0, so Bracket4Begin lands in element 3. The
  // keyword is cut to its first 11 characters.
  EXPECT_STREQ(GetBracketSettings().BracketBegin[3], "a_very_long");  // 11 characters
  EXPECT_STREQ(GetBracketSettings().BracketEnd[3], "end");
  EXPECT_STREQ(GetBracketSettings().DelimBegin, "{");
  EXPECT_EQ(GetDocumentPalette()[1], 0x00000080u);
  // PageVisBorder=0 in the file appears as a set flag, because the flag means that there is no
  // border.
  EXPECT_TRUE(GetDefaultPageFlags() & kPageFlagNoBorder);

  CaptureDocumentSettings();
  EXPECT_EQ(d.PageVisBorder, 0);
  EXPECT_EQ(d.ConnShape, 20);
  EXPECT_EQ(d.FontMaxChars, 32512);
  EXPECT_EQ(d.ConnW, 0x00020000);
}

TEST_F(SettingsTest, DefaultTextIsWrittenOnceAndHidesTheGrid) {
  // The result is 1 both when the default text is written and, further down, when a file already
  // exists.
  ASSERT_EQ(EnsureSettingsFile(), 1);
  std::string text = IniText();
  // The 25 characters are a newline, the 23 characters up to the closing bracket's line end and no
  // more, so the text starts with a bare newline.
  EXPECT_EQ(text.substr(0, 25), "\n[Icon Bar Preferences]\r\n");
  EXPECT_NE(text.find("\n[Control Ribbon idef0ribbon] \r\n"), std::string::npos);
  EXPECT_EQ(text.find('\0'), std::string::npos);

  ReadUserSettings();
  ReadDocumentSettings();
  const UserSettings& u = GetUserSettings();
  // The default file turns both grid settings off, whereas the built-in defaults used without a
  // file turn them on.
  EXPECT_EQ(u.ShowGrid, 0);
  EXPECT_EQ(u.ObjectGrid, 0);
  EXPECT_EQ(u.MaxPageWindows, 4);
  EXPECT_EQ(u.PrintOrient, 2);
  EXPECT_EQ(u.PageStructureOutline, 1);
  EXPECT_EQ(u.UndoLevels, 3);  // not in the text: the built-in default
  const DocumentSettings& d = GetDocumentSettings();
  EXPECT_EQ(d.OvalW, 0x00050000);
  EXPECT_EQ(d.OvalH, 0);
  EXPECT_EQ(d.MarginLeft, 72);
  EXPECT_EQ(d.PrintPgBorder, 0);
  EXPECT_EQ(d.CreatePortNodes, 1);
  EXPECT_EQ(Raw("Icon Bar Preferences", "CellWidth"), "24");
  // The section line in the file has a space after its bracket, yet the section is found by its
  // plain name.
  EXPECT_EQ(Raw("Control Ribbon idef0ribbon", "0,26"), "3,526,20,3,14,MS_Sans_Serif");
  EXPECT_EQ(Raw("Control Ribbon idef1xribbon", "406,2"), "18,35,200");
  EXPECT_EQ(Raw("Control Ribbon idef1xribbon", "405,2"), "<missing>");
  EXPECT_EQ(Raw("Icon Bar idef0bar", "1:4"), "4,10001,10001,49,26,12291,PLACEBOX");
  EXPECT_EQ(Raw("Icon Bar Quorvel", "2:12"), "1,252,129,25,25,8228,QUORVELGridSnap");
  EXPECT_EQ(Raw("Startup", "master"), "startup\\startup.msp");

  // An existing file is left as it is.
  WriteIni("[Grid]\r\nShowGrid=1\r\n");
  ASSERT_EQ(EnsureSettingsFile(), 1);
  EXPECT_EQ(IniText(), "[Grid]\r\nShowGrid=1\r\n");
}

TEST_F(SettingsTest, BuiltInDefaultsWithoutAFile) {
  ReadUserSettings();
  ReadDocumentSettings();
  EXPECT_EQ(GetUserSettings().ShowGrid, 1);
  EXPECT_EQ(GetUserSettings().ObjectGrid, 1);
  EXPECT_EQ(GetUserSettings().SelDomain, 3);
  EXPECT_EQ(GetDocumentSettings().GridSize, 10);
  // Both halves are 0x64, that is 100.
  EXPECT_EQ(GetDocumentSettings().PageScale, 0x00640064);
  EXPECT_EQ(GetRequiredMemory(), 168u * 1024);
}

TEST_F(SettingsTest, HelpFilePath) {
  char path[128];
  GetHelpFilePath(path, sizeof path);
  std::string p = path;
  ASSERT_GE(p.size(), 12u);
  EXPECT_EQ(p.substr(p.size() - 12), "\\quorvel.hlp");
  WriteIni("[HelpFiles]\r\nHelpFilePath=C:\\HELP\r\n");
  GetHelpFilePath(path, sizeof path);
  EXPECT_STREQ(path, "C:\\HELP\\quorvel.hlp");
  // Seven characters and the terminator fit, so the path is cut right after "C:\HELP".
  char small[8];
  GetHelpFilePath(small, sizeof small);
  EXPECT_STREQ(small, "C:\\HELP");
}

}  // namespace
