/*
 * Holds the one copy of the settings in force and hands out references and a pointer to it, so the
 * code that reads the settings file, the writers and the commands share the same variables. The
 * default builders return fresh values, which serve as the starting state, as the fallbacks for
 * missing keys and as the source of a reset. Nothing here reads or writes a file, and there is no
 * locking.
 */
#include "shell/settings_values.h"

#include <cstring>

namespace shell {

namespace {
// The system's window-text and window colours for palette entries 0 and 15.
constexpr uint32_t kWindowTextColor = 0x00000000;
constexpr uint32_t kWindowColor = 0x00FFFFFF;
}  // namespace

// The bytes run blue, green, red from high to low: index 8 holds 0x000000FF, pure red, and ends up
// in palette entry 9 as Color9.
const uint32_t kDefaultPaletteColors[14] = {
    0x00000080, 0x00008000, 0x00808000, 0x00800000, 0x00800080, 0x00008080, 0x00808080,
    0x00C0C0C0, 0x000000FF, 0x0000FF00, 0x00FFFF00, 0x00FF0000, 0x00FF00FF, 0x0000FFFF};

DocumentSettings DefaultDocumentSettings() {
  DocumentSettings d{};
  d.reserved[7] = 30;
  // At 32768 units to the point, 0x00140000 is 40 points and the OvalW of 0x000A0000 is 20 points.
  d.RectW = d.RectH = 0x00140000;
  d.EllipW = d.EllipH = 0x00140000;
  d.OvalW = 0x000A0000;
  d.OvalH = 0;
  d.WedgeStart = 0;
  d.WedgeEnd = 270;
  d.RegPolySides = 3;
  d.RegPolyVertex = 0;
  // The default head is 4 points wide and 8 long. LineThick below, 0x00004000, is half a point.
  d.ConnW = 0x00020000;
  d.ConnL = 0x00040000;
  d.ConnDst = 1;
  d.ConnSrc = 0;
  d.ConnClip = 3;
  d.ConnStd = 4;
  d.ConnLock = 0;
  d.ConnBridge = 0;
  d.ConnOrient = 1;  // a head at the destination only
  d.ConnShape = 20;
  d.ConnTxtW = 128;
  d.ConnTxtH = 64;
  d.ConnCurve = 0;
  d.LineStyle = 1;
  d.LineThick = 0x00004000;
  d.LineColor = 0;
  d.FillStyle = 0;
  d.FillColor = 0;
  std::strcpy(d.FontName, "Arial");
  // Quarter points: 48 is a 12-point font.
  d.FontSize = 48;
  d.FontStyle = 0;
  d.FontJust = 1;
  d.FontColor = 0;
  d.FontMaxChars = 0x00007F00;
  d.PrintFormat = 1;
  d.PrintPgBorder = 1;
  d.PrintPgStruct = 0;
  // One sheet down and one across. PageScale packs two values in the same way, and 0x64 in both
  // halves is 100 percent twice.
  d.ChartSize = 0x00010001;
  d.PageScale = 0x00640064;
  d.PageVisBorder = 1;
  d.MarginLeft = d.MarginRight = d.MarginTop = d.MarginBottom = 144;
  d.NodesOverlay = 1;
  d.CreatePortNodes = 0;
  d.CreateCrossConns = 0;
  d.ShowMasterPage = 1;
  d.GridSize = 10;
  d.MorphCode = 4;
  d.AttachMorph = 0;
  return d;
}

UserSettings DefaultUserSettings() {
  UserSettings u{};
  u.ShowGrid = 1;
  u.ObjectGrid = 1;
  u.ConnectorGrid = 0;
  u.GridMinPelThreshold = 5;
  u.MaxPageWindows = 9;
  u.ScrollRate = 10;
  u.AutomaticScrolling = 0;
  u.ScrollBars = 1;
  u.ScrollBarsText = 1;
  u.PageStructureOutline = 0;
  u.PagesOverlayPalettes = 0;
  u.SelDomain = 3;
  u.NoBackupFile = 0;
  u.ShowPageBreaks = 1;
  u.ZoomFitObjects = 1;
  u.FixedPitchDefaultFont = 0;
  u.OverlayPalette = 0;
  u.InteractiveClipping = 1;
  u.PrintOrient = 0;
  u.Undo = 1;
  u.Redo = 1;
  u.UndoLevels = 3;
  u.ConvertTabs = 1;
  u.SpacesPerTab = 4;
  u.PrinterBitmaps = 0;
  u.RenderBitmaps = 0;
  u.IncludeAttachments = 0;
  u.ShowList = 1;
  u.MaxItems = 4;
  u.ShowIconBar = 1;
  u.ShowControlRibbon = 1;
  return u;
}

BracketSettings DefaultBracketSettings() {
  // The fields start zeroed and have 12 bytes, so the longest text here, "begin", fits with its
  // terminator. A longer default must not exceed 11 characters, as strcpy does not check.
  BracketSettings b{};
  std::strcpy(b.DelimBegin, "{");
  std::strcpy(b.DelimEnd, "}");
  const char* begins[4] = {"{", "(", "[", "begin"};
  const char* ends[4] = {"}", ")", "]", "end"};
  for (int i = 0; i < 4; ++i) {
    std::strcpy(b.BracketBegin[i], begins[i]);
    std::strcpy(b.BracketEnd[i], ends[i]);
  }
  return b;
}

namespace {
DocumentSettings g_document = DefaultDocumentSettings();
BracketSettings g_brackets = DefaultBracketSettings();
UserSettings g_user = DefaultUserSettings();
uint32_t g_palette[16] = {kWindowTextColor,        kDefaultPaletteColors[0],
                          kDefaultPaletteColors[1], kDefaultPaletteColors[2],
                          kDefaultPaletteColors[3], kDefaultPaletteColors[4],
                          kDefaultPaletteColors[5], kDefaultPaletteColors[6],
                          kDefaultPaletteColors[7], kDefaultPaletteColors[8],
                          kDefaultPaletteColors[9], kDefaultPaletteColors[10],
                          kDefaultPaletteColors[11], kDefaultPaletteColors[12],
                          kDefaultPaletteColors[13], kWindowColor};
}  // namespace

DocumentSettings& GetDocumentSettings() { return g_document; }
BracketSettings& GetBracketSettings() { return g_brackets; }
UserSettings& GetUserSettings() { return g_user; }
uint32_t* GetDocumentPalette() { return g_palette; }

// The values are assigned in place, so references and the palette pointer handed out earlier stay
// valid. Entries 0 and 15 return to fixed black and white here, whereas ReadDocumentSettings takes
// them from the system. The engine's own defaults are not refreshed.
void ResetSettingsToDefaults() {
  g_document = DefaultDocumentSettings();
  g_brackets = DefaultBracketSettings();
  g_user = DefaultUserSettings();
  g_palette[0] = kWindowTextColor;
  for (int i = 0; i < 14; ++i) g_palette[i + 1] = kDefaultPaletteColors[i];
  g_palette[15] = kWindowColor;
}

}  // namespace shell
