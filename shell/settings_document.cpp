// The Document Settings: reading them from quorvel.ini, capturing the
// defaults in force, and the grouped writer of the Save Settings commands.
#include <cstring>

#include "engine/arrowheads.h"
#include "engine/attribute_defaults.h"
#include "engine/connector_settings.h"
#include "engine/font_table.h"
#include "engine/text_attributes.h"
#include "shell/page_attributes.h"
#include "shell/printer_setup.h"
#include "shell/settings.h"
#include "shell/settings_values.h"
#include "shell/system_colors.h"

namespace shell {

namespace {

constexpr uint16_t kDS = kSectionDocumentSettings;

// Signed longs go through the unsigned helpers with their bits unchanged, so negative values
// survive the round trip: -1 is written as 0xffffffff and reads back as -1.
int32_t ReadLong(uint16_t key, int32_t def) {
  return static_cast<int32_t>(ReadSettingLong(kDS, key, static_cast<uint32_t>(def)));
}
int16_t ReadInt(uint16_t key, int16_t def) { return ReadSettingInt(kDS, key, def); }
void WriteLong(int32_t v, uint16_t key) { WriteSettingLong(static_cast<uint32_t>(v), kDS, key); }
void WriteInt(int16_t v, uint16_t key) { WriteSettingInt(v, kDS, key); }

// A bracket text: read, then cut to the 11 characters its field holds.
void ReadBracket(char* field, uint16_t key, uint16_t defaultId) {
  // The text is read at full profile length first, because the profile read expects a buffer of
  // kSettingStringSize and the field has 12 bytes. strncpy adds no terminator when the text has 11
  // characters or more, so the last byte is set by hand.
  char text[kSettingStringSize] = {};
  ReadSettingString(text, kSectionBrackets, key, defaultId);
  std::strncpy(field, text, kBracketFieldSize - 1);
  field[kBracketFieldSize - 1] = '\0';
}

}  // namespace

// A missing key falls back to the built-in default, not to the value now in the variables, so a
// second read drops unsaved changes. Numbers are stored as read, without range checks. The
// variables are filled first and the engine's defaults refreshed from them at the end.
void ReadDocumentSettings() {
  DocumentSettings& d = GetDocumentSettings();
  const DocumentSettings def = DefaultDocumentSettings();
  // These words have no keys in the settings file, so they are set here to the values that
  // DefaultDocumentSettings gives them.
  for (int i = 0; i < 7; ++i) d.reserved[i] = 0;
  d.reserved[7] = 30;

  d.RectW = ReadLong(kKeyRectW, def.RectW);
  d.RectH = ReadLong(kKeyRectH, def.RectH);
  d.EllipW = ReadLong(kKeyEllipW, def.EllipW);
  d.EllipH = ReadLong(kKeyEllipH, def.EllipH);
  d.OvalW = ReadLong(kKeyOvalW, def.OvalW);
  d.OvalH = ReadLong(kKeyOvalH, def.OvalH);
  d.WedgeStart = ReadInt(kKeyWedgeStart, def.WedgeStart);
  d.WedgeEnd = ReadInt(kKeyWedgeEnd, def.WedgeEnd);
  d.RegPolySides = ReadInt(kKeyRegPolySides, def.RegPolySides);
  d.RegPolyVertex = ReadInt(kKeyRegPolyVertex, def.RegPolyVertex);

  d.ConnW = ReadLong(kKeyConnW, def.ConnW);
  d.ConnL = ReadLong(kKeyConnL, def.ConnL);
  d.ConnDst = ReadInt(kKeyConnDst, def.ConnDst);
  d.ConnSrc = ReadInt(kKeyConnSrc, def.ConnSrc);
  d.ConnClip = ReadInt(kKeyConnClip, def.ConnClip);
  d.ConnStd = ReadInt(kKeyConnStd, def.ConnStd);
  d.ConnLock = ReadInt(kKeyConnLock, def.ConnLock);
  d.ConnBridge = ReadInt(kKeyConnBridge, def.ConnBridge);
  // ConnOrient is written but never read: it follows from the two heads.
  d.ConnOrient = engine::ConnectorOrientation(d.ConnSrc, d.ConnDst);
  d.ConnShape = ReadInt(kKeyConnShape, def.ConnShape);
  d.ConnTxtW = ReadInt(kKeyConnTxtW, def.ConnTxtW);
  d.ConnTxtH = ReadInt(kKeyConnTxtH, def.ConnTxtH);
  d.ConnCurve = ReadLong(kKeyConnCurve, def.ConnCurve);

  d.LineStyle = ReadLong(kKeyLineStyle, def.LineStyle);
  d.LineThick = ReadLong(kKeyLineThick, def.LineThick);
  d.LineColor = ReadInt(kKeyLineColor, def.LineColor);
  d.FillStyle = ReadLong(kKeyFillStyle, def.FillStyle);
  d.FillColor = ReadInt(kKeyFillColor, def.FillColor);

  // The fallback face comes from a string resource, not from def.FontName. FontName has 64 bytes,
  // so a longer face is cut to 63 characters and then terminated.
  char face[kSettingStringSize] = {};
  ReadSettingString(face, kDS, kKeyFontName, kDefaultFontNameId);
  std::strncpy(d.FontName, face, sizeof d.FontName - 1);
  d.FontName[sizeof d.FontName - 1] = '\0';
  d.FontSize = ReadInt(kKeyFontSize, def.FontSize);
  d.FontStyle = ReadInt(kKeyFontStyle, def.FontStyle);
  d.FontJust = ReadInt(kKeyFontJust, def.FontJust);
  d.FontColor = ReadInt(kKeyFontColor, def.FontColor);
  d.FontMaxChars = ReadLong(kKeyFontMaxChars, def.FontMaxChars);

  d.PrintFormat = ReadInt(kKeyPrintFormat, def.PrintFormat);
  d.PrintPgBorder = ReadInt(kKeyPrintPgBorder, def.PrintPgBorder);
  d.PrintPgStruct = ReadInt(kKeyPrintPgStruct, def.PrintPgStruct);
  d.ChartSize = ReadLong(kKeyChartSize, def.ChartSize);
  d.PageScale = ReadLong(kKeyPageScale, def.PageScale);
  d.PageVisBorder = ReadInt(kKeyPageVisBorder, def.PageVisBorder);
  d.MarginLeft = ReadInt(kKeyMarginLeft, def.MarginLeft);
  d.MarginRight = ReadInt(kKeyMarginRight, def.MarginRight);
  d.MarginTop = ReadInt(kKeyMarginTop, def.MarginTop);
  d.MarginBottom = ReadInt(kKeyMarginBottom, def.MarginBottom);
  d.NodesOverlay = ReadInt(kKeyNodesOverlay, def.NodesOverlay);
  d.CreatePortNodes = ReadInt(kKeyCreatePortNodes, def.CreatePortNodes);
  d.CreateCrossConns = ReadInt(kKeyCreateCrossConns, def.CreateCrossConns);
  d.ShowMasterPage = ReadInt(kKeyShowMasterPage, def.ShowMasterPage);
  // GridSize is a field of the Document Settings but its key lies in the Grid section, so the
  // ReadInt helper, which is bound to kDS, cannot be used for it.
  d.GridSize = ReadSettingInt(kSectionGrid, kKeyGridSize, def.GridSize);
  d.MorphCode = ReadLong(kKeyMorphCode, def.MorphCode);
  d.AttachMorph = ReadInt(kKeyAttachMorph, def.AttachMorph);

  // The two ends of the palette follow the system colours and have no keys. The fourteen between
  // are offset by one: i = 0 reads Color1 into palette[1] and i = 13 reads Color14 into
  // palette[14]. The key ids must therefore stay consecutive from kKeyColor1.
  uint32_t* palette = GetDocumentPalette();
  palette[0] = SystemColor(kColorWindowText);
  for (int i = 0; i < 14; ++i)
    palette[i + 1] = ReadSettingLong(kDS, static_cast<uint16_t>(kKeyColor1 + i),
                                     kDefaultPaletteColors[i]);
  palette[15] = SystemColor(kColorWindow);

  BracketSettings& b = GetBracketSettings();
  ReadBracket(b.DelimBegin, kKeyDelimBegin, kBracketDefaultsFirstId);
  ReadBracket(b.DelimEnd, kKeyDelimEnd, kBracketDefaultsFirstId + 1);
  // Key ids alternate begin and end from kKeyBracket1Begin, and the default strings do the same
  // after the two delimiter texts. For i = 2 the keys are kKeyBracket1Begin + 4 and + 5, and the
  // strings kBracketDefaultsFirstId + 6 and + 7. Inserting an id into either run would shift the
  // later pairs.
  for (int i = 0; i < 4; ++i) {
    ReadBracket(b.BracketBegin[i], static_cast<uint16_t>(kKeyBracket1Begin + 2 * i),
                static_cast<uint16_t>(kBracketDefaultsFirstId + 2 + 2 * i));
    ReadBracket(b.BracketEnd[i], static_cast<uint16_t>(kKeyBracket1Begin + 2 * i + 1),
                static_cast<uint16_t>(kBracketDefaultsFirstId + 3 + 2 * i));
  }

  // These calls come last because they carry the values just read over to the engine and the page
  // code. Made earlier, they would work from the previous settings.
  engine::DefaultVisualAttributesFromSettings(&engine::DefaultVisualAttributes());
  engine::InvalidateConnectorSettings();
  SetPageBorderVisible(-1, d.PageVisBorder);
}

// Gathers the values that live in the engine and the page defaults. Fields without such a source,
// such as the node sizes, margins, print options, PageScale and GridSize, are left as they stand
// in the variables.
void CaptureDocumentSettings() {
  DocumentSettings& d = GetDocumentSettings();

  engine::ConnectorSettings c{};
  engine::GetCurrentConnectorSettings(&c);
  // A point is 32768 FixedCoord units, so a head width of 4 points becomes 131072, or 0x00020000,
  // which is also the built-in ConnW.
  d.ConnW = static_cast<int32_t>(c.headWidth) * 32768;  // points to FixedCoord
  d.ConnL = static_cast<int32_t>(c.headLength) * 32768;
  d.ConnDst = c.headAtDestination;
  d.ConnSrc = c.headAtSource;
  d.ConnClip = c.clipMode;
  d.ConnStd = c.standard;
  d.ConnLock = c.locked;
  d.ConnBridge = c.bridge;
  d.ConnOrient = c.orientation;
  // ConnShape has no counterpart in the connector settings fetched above. It is set to the
  // built-in default, so a value read from the file does not outlast a capture.
  d.ConnShape = 20;
  d.ConnTxtW = engine::QuartersToPoints(c.labelWidth);  // page units to points
  d.ConnTxtH = engine::QuartersToPoints(c.labelHeight);
  d.ConnCurve = c.curvature;

  store::VisualAttributes visuals{};
  engine::FillDefaultVisualAttributes(&visuals);
  d.LineStyle = visuals.lineType;
  d.LineThick = visuals.thickness;
  d.FillStyle = visuals.fill;
  // One word packs three colour indexes: line in the top byte, fill below it, then text. For
  // example 0x01020300 gives LineColor 1, FillColor 2 and FontColor 3. The lowest byte is not used
  // here.
  d.LineColor = static_cast<int16_t>((visuals.color >> 24) & 0xFF);
  d.FillColor = static_cast<int16_t>((visuals.color >> 16) & 0xFF);
  d.FontColor = static_cast<int16_t>((visuals.color >> 8) & 0xFF);

  int16_t font, size, style, just;
  // If the text defaults cannot be fetched, all four font fields keep their earlier values. If
  // just the face lookup fails, the old name stays while size, style and justification are still
  // updated.
  if (engine::GetDefaultTextAttributeValues(&font, &size, &style, &just)) {
    char face[engine::kFontFaceSize] = {};
    if (engine::GetFontTableFaceName(font, face)) {
      std::strncpy(d.FontName, face, sizeof d.FontName - 1);
      d.FontName[sizeof d.FontName - 1] = '\0';
    }
    d.FontSize = size;
    d.FontStyle = style;
    d.FontJust = just;
  }
  d.FontMaxChars = 32512;

  // The page flag means "no border" while the setting means "border visible", so the sense is
  // turned round.
  d.PageVisBorder = (GetDefaultPageFlags() & kPageFlagNoBorder) ? 0 : 1;
  uint16_t down, across;
  // Two sheets down and three across are stored as 0x00030002. The counts are widened to unsigned
  // before the shift so that a large across count cannot overflow a signed int. On failure
  // ChartSize keeps its value.
  if (GetDefaultSheetCounts(&down, &across))
    d.ChartSize = static_cast<int32_t>(static_cast<uint32_t>(down) |
                                       (static_cast<uint32_t>(across) << 16));
}

// The group bits are tested independently and may be combined: 0x05 writes the line and font
// groups and leaves the other keys in the file untouched. The function does not capture by itself,
// so without a prior CaptureDocumentSettings the engine's newer defaults would not reach the file.
void WriteDocumentSettings(uint16_t groups) {
  const DocumentSettings& d = GetDocumentSettings();
  if (groups & kGroupShape) {
    WriteLong(d.RectW, kKeyRectW);
    WriteLong(d.RectH, kKeyRectH);
    WriteLong(d.EllipW, kKeyEllipW);
    WriteLong(d.EllipH, kKeyEllipH);
    WriteLong(d.OvalW, kKeyOvalW);
    WriteLong(d.OvalH, kKeyOvalH);
    WriteInt(d.WedgeStart, kKeyWedgeStart);
    WriteInt(d.WedgeEnd, kKeyWedgeEnd);
    WriteInt(d.RegPolySides, kKeyRegPolySides);
    WriteInt(d.RegPolyVertex, kKeyRegPolyVertex);
  }
  // ConnShape is absent here because it belongs to kGroupMorph, just as FontMaxChars is not
  // written with the font group.
  if (groups & kGroupConnector) {
    WriteLong(d.ConnW, kKeyConnW);
    WriteLong(d.ConnL, kKeyConnL);
    WriteInt(d.ConnDst, kKeyConnDst);
    WriteInt(d.ConnSrc, kKeyConnSrc);
    WriteInt(d.ConnClip, kKeyConnClip);
    WriteInt(d.ConnStd, kKeyConnStd);
    WriteInt(d.ConnLock, kKeyConnLock);
    WriteInt(d.ConnBridge, kKeyConnBridge);
    WriteInt(d.ConnOrient, kKeyConnOrient);
    WriteInt(d.ConnTxtW, kKeyConnTxtW);
    WriteInt(d.ConnTxtH, kKeyConnTxtH);
    WriteLong(d.ConnCurve, kKeyConnCurve);
  }
  if (groups & kGroupLine) {
    WriteLong(d.LineStyle, kKeyLineStyle);
    WriteLong(d.LineThick, kKeyLineThick);
    WriteInt(d.LineColor, kKeyLineColor);
    WriteLong(d.FillStyle, kKeyFillStyle);
    WriteInt(d.FillColor, kKeyFillColor);
  }
  if (groups & kGroupFont) {
    WriteSettingString(d.FontName, kDS, kKeyFontName);
    WriteInt(d.FontSize, kKeyFontSize);
    WriteInt(d.FontStyle, kKeyFontStyle);
    WriteInt(d.FontJust, kKeyFontJust);
    WriteInt(d.FontColor, kKeyFontColor);
  }
  if (groups & kGroupPrint) {
    WriteInt(d.PrintFormat, kKeyPrintFormat);
    WriteInt(d.PrintPgBorder, kKeyPrintPgBorder);
    WriteInt(d.PrintPgStruct, kKeyPrintPgStruct);
    // The orientation is taken from the printer setup, not from the Document Settings variables,
    // so CaptureDocumentSettings has no part in it.
    SavePrinterOrientation(GetPrinterSetup());
  }
  if (groups & kGroupPage) {
    WriteLong(d.ChartSize, kKeyChartSize);
    WriteLong(d.PageScale, kKeyPageScale);
    WriteInt(d.PageVisBorder, kKeyPageVisBorder);
  }
  if (groups & kGroupLayout) {
    WriteInt(d.MarginLeft, kKeyMarginLeft);
    WriteInt(d.MarginRight, kKeyMarginRight);
    WriteInt(d.MarginTop, kKeyMarginTop);
    WriteInt(d.MarginBottom, kKeyMarginBottom);
    WriteInt(d.NodesOverlay, kKeyNodesOverlay);
    WriteInt(d.CreatePortNodes, kKeyCreatePortNodes);
    WriteInt(d.CreateCrossConns, kKeyCreateCrossConns);
    WriteInt(d.ShowMasterPage, kKeyShowMasterPage);
    WriteSettingInt(d.GridSize, kSectionGrid, kKeyGridSize);
  }
  // Entries 0 and 15 are skipped: they are system colours that ReadDocumentSettings fetches
  // afresh. The index offset of one must match the one used there.
  if (groups & kGroupPalette) {
    const uint32_t* palette = GetDocumentPalette();
    for (int i = 0; i < 14; ++i)
      WriteSettingLong(palette[i + 1], kDS, static_cast<uint16_t>(kKeyColor1 + i));
  }
  if (groups & kGroupMorph) {
    WriteInt(d.ConnShape, kKeyConnShape);
    WriteLong(d.FontMaxChars, kKeyFontMaxChars);
    WriteLong(d.MorphCode, kKeyMorphCode);
    WriteInt(d.AttachMorph, kKeyAttachMorph);
  }
}

}  // namespace shell
