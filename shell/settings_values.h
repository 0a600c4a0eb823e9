// The settings in force: the Document Settings (the defaults for new objects
// and pages, also stored in every diagram file), the bracket texts, the
// document palette and the user settings. They hold their built-in defaults
// until the settings file or a diagram file is read.
#pragma once

#include <cstdint>

namespace shell {

// The Document Settings block, in the order of its stored form. Fixed-point
// sizes are FixedCoords; margins are page units; font sizes quarter points.
struct DocumentSettings {
  int16_t reserved[8];  // seven zero words and a 30; not kept in quorvel.ini
  int32_t RectW, RectH, EllipW, EllipH;
  int32_t OvalW, OvalH;
  int16_t WedgeStart, WedgeEnd, RegPolySides, RegPolyVertex;
  int32_t ConnW, ConnL;
  int16_t ConnDst, ConnSrc, ConnClip, ConnStd;
  int16_t ConnLock;
  int16_t ConnBridge;
  int16_t ConnOrient, ConnShape, ConnTxtW, ConnTxtH;
  int32_t ConnCurve, LineStyle, LineThick;
  int16_t LineColor;
  int32_t FillStyle;
  int16_t FillColor;
  char FontName[64];
  int16_t FontSize, FontStyle, FontJust, FontColor;
  int32_t FontMaxChars;
  int16_t PrintFormat, PrintPgBorder, PrintPgStruct;
  int32_t ChartSize;  // sheets down in the low word, across in the high word
  int32_t PageScale;  // two percentages; the low word is the zoom
  int16_t PageVisBorder, MarginLeft, MarginRight, MarginTop, MarginBottom;
  int16_t NodesOverlay, CreatePortNodes, CreateCrossConns, ShowMasterPage, GridSize;
  int32_t MorphCode;
  int16_t AttachMorph;
};

// The texts of section "Brackets", each cut to 11 characters.
constexpr int kBracketFieldSize = 12;
struct BracketSettings {
  char DelimBegin[kBracketFieldSize];
  char DelimEnd[kBracketFieldSize];
  char BracketBegin[4][kBracketFieldSize];  // pairs 1 to 4
  char BracketEnd[4][kBracketFieldSize];
};

// The values of sections Grid, User Settings, Undo, Import-Export, MRU List
// and the bar visibility of Icon Bar Preferences.
struct UserSettings {
  int16_t ShowGrid, ObjectGrid, ConnectorGrid, GridMinPelThreshold;
  int16_t MaxPageWindows, ScrollRate, AutomaticScrolling, ScrollBars, ScrollBarsText;
  int16_t PageStructureOutline, PagesOverlayPalettes, SelDomain, NoBackupFile;
  int16_t ShowPageBreaks, ZoomFitObjects, FixedPitchDefaultFont, OverlayPalette;
  int16_t InteractiveClipping, PrintOrient;
  int16_t Undo, Redo, UndoLevels;
  int16_t ConvertTabs, SpacesPerTab, PrinterBitmaps, RenderBitmaps, IncludeAttachments;
  int16_t ShowList, MaxItems;
  int16_t ShowIconBar, ShowControlRibbon;
};

DocumentSettings& GetDocumentSettings();
BracketSettings& GetBracketSettings();
UserSettings& GetUserSettings();
// The 16 colours that colour indexes 0 to 15 address (red in the low byte):
// 0 the window-text colour, 1 to 14 the settings Color1 to Color14, 15 the
// window colour.
uint32_t* GetDocumentPalette();

// The built-in defaults (what a missing key reads as).
DocumentSettings DefaultDocumentSettings();
UserSettings DefaultUserSettings();
BracketSettings DefaultBracketSettings();
extern const uint32_t kDefaultPaletteColors[14];  // Color1 .. Color14

// Puts every variable back to its built-in default.
void ResetSettingsToDefaults();

}  // namespace shell
