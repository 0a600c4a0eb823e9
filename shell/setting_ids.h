// String ids of the settings file's name, its sections and its keys.
//
// Every section and key name of quorvel.ini is a string resource, so code
// names a setting by two string ids. The texts are in the shell's string
// table (resources/shell_strings.cpp).
#pragma once

#include <cstdint>

namespace shell {

// A setting: the string ids of its section and its key.
struct SettingId {
  uint16_t section;
  uint16_t key;
};

// The file ("quorvel.ini"), resolved by the profile functions in the
// Windows directory.
constexpr uint16_t kSettingsFileNameId = 4448;

// Sections.
constexpr uint16_t kSectionGrid = 4453;
constexpr uint16_t kSectionIconBar = 4454;         // "Icon Bar" + blank + name
constexpr uint16_t kSectionControlRibbon = 4455;   // "Control Ribbon" + blank + name
constexpr uint16_t kSectionIconBarPreferences = 4456;
constexpr uint16_t kSectionFontMapping = 4457;
constexpr uint16_t kSectionUserSettings = 4458;
constexpr uint16_t kSectionImportExport = 4459;
constexpr uint16_t kSectionUndo = 4460;
constexpr uint16_t kSectionDocumentSettings = 4461;
constexpr uint16_t kSectionBrackets = 4462;
constexpr uint16_t kSectionDebug = 4463;
constexpr uint16_t kSectionMruList = 4464;

// Other strings the settings use.
constexpr uint16_t kModuleNameId = 301;         // the program's module name
constexpr uint16_t kHelpFileNameId = 4379;      // "quorvel.hlp"
constexpr uint16_t kDefaultFontNameId = 4381;   // "Arial"
constexpr uint16_t kDefaultBarFontId = 4504;    // "MS_Sans_Serif"
constexpr uint16_t kBracketDefaultsFirstId = 4752;  // 4752..4761

// Keys. The numbers run on from the section names; 4504 is skipped.
// [Grid]
constexpr uint16_t kKeyShowGrid = 4465;
constexpr uint16_t kKeyObjectGrid = 4466;
constexpr uint16_t kKeyConnectorGrid = 4467;
constexpr uint16_t kKeyGridSize = 4468;
constexpr uint16_t kKeyGridMinPelThreshold = 4469;
constexpr uint16_t kKeyGridDotColor = 4470;
// [Icon Bar Preferences]
constexpr uint16_t kKeyShowIconBar = 4471;
constexpr uint16_t kKeyShowControlRibbon = 4472;
constexpr uint16_t kKeyBorderWidth = 4473;
constexpr uint16_t kKeyShadowWidth = 4474;
constexpr uint16_t kKeyCellWidth = 4475;
constexpr uint16_t kKeyCellHeight = 4476;
constexpr uint16_t kKeyIconBarStartup = 4477;
constexpr uint16_t kKeyControlRibbonStartup = 4478;
constexpr uint16_t kKeyBarFont = 4479;       // "Font"
constexpr uint16_t kKeyBarFontSize = 4480;   // "FontSize" of the bar font
// [User Settings]
constexpr uint16_t kKeyMaxPageWindows = 4481;
constexpr uint16_t kKeyScrollRate = 4482;
constexpr uint16_t kKeyAutomaticScrolling = 4483;
constexpr uint16_t kKeyScrollBars = 4484;
constexpr uint16_t kKeyScrollBarsText = 4485;
constexpr uint16_t kKeyPageStructureOutline = 4486;
constexpr uint16_t kKeyPagesOverlayPalettes = 4487;
constexpr uint16_t kKeySelDomain = 4488;
constexpr uint16_t kKeyNoBackupFile = 4489;
constexpr uint16_t kKeyShowPageBreaks = 4490;
constexpr uint16_t kKeyZoomFitObjects = 4491;
constexpr uint16_t kKeyFixedPitchDefaultFont = 4492;
constexpr uint16_t kKeyOverlayPalette = 4493;
constexpr uint16_t kKeyInteractiveClipping = 4494;
constexpr uint16_t kKeyPrintOrient = 4495;
// [Undo]
constexpr uint16_t kKeyUndo = 4496;
constexpr uint16_t kKeyRedo = 4497;
constexpr uint16_t kKeyUndoLevels = 4498;
// [Import-Export]
constexpr uint16_t kKeyConvertTabs = 4499;
constexpr uint16_t kKeySpacesPerTab = 4500;
constexpr uint16_t kKeyPrinterBitmaps = 4501;
constexpr uint16_t kKeyRenderBitmaps = 4502;
constexpr uint16_t kKeyIncludeAttachments = 4503;
// [Document Settings]
constexpr uint16_t kKeyRectW = 4505;
constexpr uint16_t kKeyRectH = 4506;
constexpr uint16_t kKeyEllipW = 4507;
constexpr uint16_t kKeyEllipH = 4508;
constexpr uint16_t kKeyOvalW = 4509;
constexpr uint16_t kKeyOvalH = 4510;
constexpr uint16_t kKeyWedgeStart = 4511;
constexpr uint16_t kKeyWedgeEnd = 4512;
constexpr uint16_t kKeyRegPolySides = 4513;
constexpr uint16_t kKeyRegPolyVertex = 4514;
constexpr uint16_t kKeyConnW = 4515;
constexpr uint16_t kKeyConnL = 4516;
constexpr uint16_t kKeyConnDst = 4517;
constexpr uint16_t kKeyConnSrc = 4518;
constexpr uint16_t kKeyConnClip = 4519;
constexpr uint16_t kKeyConnStd = 4520;
constexpr uint16_t kKeyConnLock = 4521;
constexpr uint16_t kKeyConnBridge = 4522;
constexpr uint16_t kKeyConnOrient = 4523;
constexpr uint16_t kKeyConnShape = 4524;
constexpr uint16_t kKeyConnTxtW = 4525;
constexpr uint16_t kKeyConnTxtH = 4526;
constexpr uint16_t kKeyConnCurve = 4527;
constexpr uint16_t kKeyLineStyle = 4528;
constexpr uint16_t kKeyLineThick = 4529;
constexpr uint16_t kKeyLineColor = 4530;
constexpr uint16_t kKeyFillStyle = 4531;
constexpr uint16_t kKeyFillColor = 4532;
constexpr uint16_t kKeyFontName = 4533;
constexpr uint16_t kKeyFontSize = 4534;
constexpr uint16_t kKeyFontStyle = 4535;
constexpr uint16_t kKeyFontJust = 4536;
constexpr uint16_t kKeyFontColor = 4537;
constexpr uint16_t kKeyFontMaxChars = 4538;
constexpr uint16_t kKeyPrintFormat = 4539;
constexpr uint16_t kKeyPrintPgBorder = 4540;
constexpr uint16_t kKeyPrintPgStruct = 4541;
constexpr uint16_t kKeyChartSize = 4542;
constexpr uint16_t kKeyPageScale = 4543;
constexpr uint16_t kKeyPageVisBorder = 4544;
constexpr uint16_t kKeyMarginLeft = 4545;
constexpr uint16_t kKeyMarginRight = 4546;
constexpr uint16_t kKeyMarginTop = 4547;
constexpr uint16_t kKeyMarginBottom = 4548;
constexpr uint16_t kKeyNodesOverlay = 4549;
constexpr uint16_t kKeyCreatePortNodes = 4550;
constexpr uint16_t kKeyCreateCrossConns = 4551;
constexpr uint16_t kKeyShowMasterPage = 4552;
constexpr uint16_t kKeyMorphCode = 4553;
constexpr uint16_t kKeyAttachMorph = 4554;
constexpr uint16_t kKeyColor1 = 4555;  // Color1 .. Color14 are 4555 .. 4568
constexpr uint16_t kKeyColor14 = 4568;
// [Brackets]
constexpr uint16_t kKeyDelimBegin = 4569;
constexpr uint16_t kKeyDelimEnd = 4570;
constexpr uint16_t kKeyBracket1Begin = 4571;  // Bracket1Begin .. Bracket4End
constexpr uint16_t kKeyBracket4End = 4578;    // are 4571 .. 4578
// [Debug]
constexpr uint16_t kKeyExamine = 4579;
constexpr uint16_t kKeyCompactMemory = 4580;
constexpr uint16_t kKeyLocalHeaps = 4581;
constexpr uint16_t kKeyRequiredMemory = 4582;
// [MRU List]
constexpr uint16_t kKeyShowList = 4583;
constexpr uint16_t kKeyMaxItems = 4584;
constexpr uint16_t kKeyFileName = 4585;  // followed by the entry number from 1

}  // namespace shell
