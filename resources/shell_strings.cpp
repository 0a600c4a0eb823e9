// The shell's resources: the status-line texts, the names of the settings
// file, its sections and keys, and the default settings text written when
// quorvel.ini is missing.
#include "resources/program_resources.h"

namespace resources {

namespace {

// The id tells entries apart, not the position or the text: 4504 stands among the program texts
// although 4503 and 4505 are settings keys, and "Undo" is both section 4460 and key 4496. The
// bracket defaults at the end run in the order of the keys DelimBegin to Bracket4End, with ids 183
// higher: Bracket2Begin is 4573, and 4573 + 183 = 4756 holds its opening parenthesis. A pair added
// to one run needs its partner in the other, or the two no longer line up. "Type: " keeps its
// trailing space so that a value can follow directly.
const win::StringResource kShellStrings[] = {
    // Status line.
    {15, "Node"},
    {16, "Arrow"},
    {17, "Region"},
    {18, "Page"},
    {19, "No Current Object"},
    {20, "Type: "},
    {21, "Multiple Selection"},
    {24, "of"},
    {27, "Coarse Node"},
    {28, "Attached Node"},
    {29, "Port Node"},
    {221, "Objects"},
    // Program module and files.
    {301, "QUORVEL"},
    {4379, "quorvel.hlp"},
    {4381, "Arial"},
    {4448, "quorvel.ini"},
    {4504, "MS_Sans_Serif"},
    // Settings sections.
    {4453, "Grid"},
    {4454, "Icon Bar"},
    {4455, "Control Ribbon"},
    {4456, "Icon Bar Preferences"},
    {4457, "Font Mapping"},
    {4458, "User Settings"},
    {4459, "Import-Export"},
    {4460, "Undo"},
    {4461, "Document Settings"},
    {4462, "Brackets"},
    {4463, "Debug"},
    {4464, "MRU List"},
    // Settings keys.
    {4465, "ShowGrid"},
    {4466, "ObjectGrid"},
    {4467, "ConnectorGrid"},
    {4468, "GridSize"},
    {4469, "GridMinPelThreshold"},
    {4470, "GridDotColor"},
    {4471, "ShowIconBar"},
    {4472, "ShowControlRibbon"},
    {4473, "BorderWidth"},
    {4474, "ShadowWidth"},
    {4475, "CellWidth"},
    {4476, "CellHeight"},
    {4477, "IconBarStartup"},
    {4478, "ControlRibbonStartup"},
    {4479, "Font"},
    {4480, "FontSize"},
    {4481, "MaxPageWindows"},
    {4482, "ScrollRate"},
    {4483, "AutomaticScrolling"},
    {4484, "ScrollBars"},
    {4485, "ScrollBarsText"},
    {4486, "PageStructureOutline"},
    {4487, "PagesOverlayPalettes"},
    {4488, "SelDomain"},
    {4489, "NoBackupFile"},
    {4490, "ShowPageBreaks"},
    {4491, "ZoomFitObjects"},
    {4492, "FixedPitchDefaultFont"},
    {4493, "OverlayPalette"},
    {4494, "InteractiveClipping"},
    {4495, "PrintOrient"},
    {4496, "Undo"},
    {4497, "Redo"},
    {4498, "UndoLevels"},
    {4499, "ConvertTabs"},
    {4500, "SpacesPerTab"},
    {4501, "PrinterBitmaps"},
    {4502, "RenderBitmaps"},
    {4503, "IncludeAttachments"},
    {4505, "RectW"},
    {4506, "RectH"},
    {4507, "EllipW"},
    {4508, "EllipH"},
    {4509, "OvalW"},
    {4510, "OvalH"},
    {4511, "WedgeStart"},
    {4512, "WedgeEnd"},
    {4513, "RegPolySides"},
    {4514, "RegPolyVertex"},
    {4515, "ConnW"},
    {4516, "ConnL"},
    {4517, "ConnDst"},
    {4518, "ConnSrc"},
    {4519, "ConnClip"},
    {4520, "ConnStd"},
    {4521, "ConnLock"},
    {4522, "ConnBridge"},
    {4523, "ConnOrient"},
    {4524, "ConnShape"},
    {4525, "ConnTxtW"},
    {4526, "ConnTxtH"},
    {4527, "ConnCurve"},
    {4528, "LineStyle"},
    {4529, "LineThick"},
    {4530, "LineColor"},
    {4531, "FillStyle"},
    {4532, "FillColor"},
    {4533, "FontName"},
    {4534, "FontSize"},
    {4535, "FontStyle"},
    {4536, "FontJust"},
    {4537, "FontColor"},
    {4538, "FontMaxChars"},
    {4539, "PrintFormat"},
    {4540, "PrintPgBorder"},
    {4541, "PrintPgStruct"},
    {4542, "ChartSize"},
    {4543, "PageScale"},
    {4544, "PageVisBorder"},
    {4545, "MarginLeft"},
    {4546, "MarginRight"},
    {4547, "MarginTop"},
    {4548, "MarginBottom"},
    {4549, "NodesOverlay"},
    {4550, "CreatePortNodes"},
    {4551, "CreateCrossConns"},
    {4552, "ShowMasterPage"},
    {4553, "MorphCode"},
    {4554, "AttachMorph"},
    {4555, "Color1"},
    {4556, "Color2"},
    {4557, "Color3"},
    {4558, "Color4"},
    {4559, "Color5"},
    {4560, "Color6"},
    {4561, "Color7"},
    {4562, "Color8"},
    {4563, "Color9"},
    {4564, "Color10"},
    {4565, "Color11"},
    {4566, "Color12"},
    {4567, "Color13"},
    {4568, "Color14"},
    {4569, "DelimBegin"},
    {4570, "DelimEnd"},
    {4571, "Bracket1Begin"},
    {4572, "Bracket1End"},
    {4573, "Bracket2Begin"},
    {4574, "Bracket2End"},
    {4575, "Bracket3Begin"},
    {4576, "Bracket3End"},
    {4577, "Bracket4Begin"},
    {4578, "Bracket4End"},
    {4579, "Examine"},
    {4580, "CompactMemory"},
    {4581, "LocalHeaps"},
    {4582, "RequiredMemory"},
    {4583, "ShowList"},
    {4584, "MaxItems"},
    {4585, "FileName"},
    // Defaults of the bracket texts.
    {4752, "{"},
    {4753, "}"},
    {4754, "{"},
    {4755, "}"},
    {4756, "("},
    {4757, ")"},
    {4758, "["},
    {4759, "]"},
    {4760, "begin"},
    {4761, "end"},
};

// RCDATA 259: written as the settings file when it is missing. The first
// line is empty; lines end with CR LF and the empty lines between sections
// are single line feeds.
const char kDefaultSettingsText[] =
    "\n"
    "[Icon Bar Preferences]\r\n"
    "IconBarStartup=idef0bar\r\n"
    "ControlRibbonStartup=idef0ribbon\r\n"
    "ShowControlRibbon=1\r\n"
    "ShowIconBar=1\r\n"
    "BorderWidth=2\r\n"
    "ShadowWidth=1\r\n"
    "CellWidth=24\r\n"
    "CellHeight=25\r\n"
    "\n"
    "[Control Ribbon idef0ribbon] \r\n"
    "0,2=6,85,200\r\n"
    "85,2=8,40,200\r\n"
    "125,2=14,35,200\r\n"
    "163,0=2,219,1,3,1,0,26,23,8222,TextBold\r\n"
    "189,0=2,220,1,3,1,0,26,23,8223,TextItalic\r\n"
    "220,0=2,218,0,4,1,0,26,23,8224,TextJust\r\n"
    "248,2=10,60,200\r\n"
    "307,2=16,35,200\r\n"
    "346,2=12,60,200\r\n"
    "405,2=18,35,200\r\n"
    "445,0=2,216,1,2,0,0,18,23,8225,ND\r\n"
    "463,0=2,217,1,2,0,0,18,23,8226,CN\r\n"
    "481,0=2,255,1,2,0,0,18,23,8237,RG\r\n"
    "502,0=1,190,0,26,23,8212,QUORVELPGSTRUC\r\n"
    "528,0=1,10019,0,26,23,12297,NODETREEICON\r\n"
    "556,0=1,206,1,26,23,8214,ZoomToRegion\r\n"
    "582,0=1,204,0,26,23,8221,ZoomFitObjects\r\n"
    "608,0=1,202,0,26,23,8213,ZoomFitPage\r\n"
    "556,25=1,200,0,26,23,12289,ZOOM100\r\n"
    "582,25=1,198,0,26,23,8216,ZoomIn\r\n"
    "608,25=1,199,0,26,23,8215,ZoomOut\r\n"
    "530,25=1,10762,0,26,23,12302,ZOOMWORKAREA\r\n"
    "0,26=3,526,20,3,14,MS_Sans_Serif\r\n"
    "\n"
    "[Icon Bar idef0bar]\r\n"
    "1:1=2,140,2,2,0,1,49,26,8219,TextOnOff\r\n"
    "1:2=2,247,0,2,0,1,49,26,8220,Escape\r\n"
    "1:3=1,10002,1,49,26,12290,CQUORVELBOX\r\n"
    "1:4=4,10001,10001,49,26,12291,PLACEBOX\r\n"
    "1:5=1,128,1,49,26,12292,QUORVELCONNECTOR\r\n"
    "1:6=1,10012,1,49,26,12293,QUORVELBRANCH\r\n"
    "1:7=1,10013,1,49,26,12294,QUORVELJOIN\r\n"
    "1:8=1,138,1,49,26,8217,QUORVELLABEL\r\n"
    "1:9=1,10016,0,49,26,12295,LABELATTACH\r\n"
    "1:10=1,188,0,49,26,8209,IDPARENT\r\n"
    "1:11=1,189,0,49,26,8210,IDCHILD\r\n"
    "1:12=1,162,0,49,26,12296,DECOMPBMP\r\n"
    "\n"
    "[Icon Bar masterbar]\r\n"
    "1:1=2,140,2,2,0,1,49,26,8219,TextOnOff\r\n"
    "1:2=2,247,0,2,0,1,49,26,8220,Escape\r\n"
    "1:3=1,131,1,49,26,8196,QUORVELCreateBox\r\n"
    "1:4=1,132,1,49,26,8197,QUORVELCreateRoundBox\r\n"
    "1:5=1,133,1,49,26,8198,QUORVELCreateEllipse\r\n"
    "1:6=1,129,1,49,26,8203,QUORVELCreateLine\r\n"
    "1:7=1,134,1,49,26,8199,QUORVELCreatePolygon\r\n"
    "1:8=1,130,1,49,26,8204,QUORVELCreatePolyLine\r\n"
    "1:9=1,141,0,49,26,8218,QUORVELFitBoxToText\r\n"
    "1:10=1,138,1,49,26,8217,QUORVELLABEL\r\n"
    "1:11=4,11000,11000,49,26,11000,MasterVars\r\n"
    "\n"
    "[Control Ribbon idef1xribbon] \r\n"
    "0,2=6,85,200\r\n"
    "85,2=8,40,200\r\n"
    "125,2=14,35,200\r\n"
    "163,0=2,219,1,3,1,0,26,23,8222,TextBold\r\n"
    "189,0=2,220,1,3,1,0,26,23,8223,TextItalic\r\n"
    "220,0=2,218,0,4,1,0,26,23,8224,TextJust\r\n"
    "248,2=10,60,200\r\n"
    "307,2=16,35,200\r\n"
    "346,2=12,60,200\r\n"
    "406,2=18,35,200\r\n"
    "445,0=2,216,1,2,0,0,18,23,8225,ND\r\n"
    "463,0=2,217,1,2,0,0,18,23,8226,CN\r\n"
    "481,0=2,255,1,2,0,0,18,23,8237,RG\r\n"
    "502,0=1,190,0,26,23,8212,QUORVELPGSTRUC\r\n"
    "528,0=1,10019,0,26,23,12297,NODETREEICON\r\n"
    "556,0=1,206,1,26,23,8214,ZoomToRegion\r\n"
    "582,0=1,204,0,26,23,8221,ZoomFitObjects\r\n"
    "608,0=1,202,0,26,23,8213,ZoomFitPage\r\n"
    "556,25=1,200,0,26,23,12289,ZOOM100\r\n"
    "582,25=1,198,0,26,23,8216,ZoomIn\r\n"
    "608,25=1,199,0,26,23,8215,ZoomOut\r\n"
    "530,25=1,10762,0,26,23,12302,ZOOMWORKAREA\r\n"
    "0,26=3,526,20,3,14,MS_Sans_Serif\r\n"
    "\n"
    "[Icon Bar idef1xbar]\r\n"
    "1:1=2,140,2,2,0,1,49,26,8219,TextOnOff\r\n"
    "1:2=2,247,0,2,0,1,49,26,8220,Escape\r\n"
    "1:3=1,10201,1,49,26,12298,IDXEntity\r\n"
    "1:4=1,10202,1,49,26,12299,IDXRelationship\r\n"
    "1:5=1,10203,1,49,26,12300,IDXTogRelationship\r\n"
    "1:6=1,10204,1,49,26,12301,IDXTogDiscriminator\r\n"
    "1:7=1,138,1,49,26,8217,QUORVELLABEL\r\n"
    "1:8=1,142,0,49,26,8205,IDALIGNHORIZONTAL\r\n"
    "1:9=1,240,0,49,26,8206,IDALIGNVERTICAL\r\n"
    "1:10=1,155,0,49,26,8207,IDSPREADHORZ\r\n"
    "1:11=1,156,0,49,26,8208,IDSPREADVERT\r\n"
    "\n"
    "[Control Ribbon Quorvel]\r\n"
    "0,2=6,85,200\r\n"
    "85,2=8,40,200\r\n"
    "125,2=14,35,200\r\n"
    "163,0=2,219,1,3,1,0,26,23,8222,TextBold\r\n"
    "189,0=2,220,1,3,1,0,26,23,8223,TextItalic\r\n"
    "220,0=2,218,0,4,1,0,26,23,8224,TextJust\r\n"
    "248,2=10,60,200\r\n"
    "307,2=16,35,200\r\n"
    "346,2=12,60,200\r\n"
    "405,2=18,35,200\r\n"
    "445,0=2,216,1,2,0,0,18,23,8225,ND\r\n"
    "463,0=2,217,1,2,0,0,18,23,8226,CN\r\n"
    "481,0=2,255,1,2,0,0,18,23,8237,RG\r\n"
    "502,0=1,190,0,26,23,8212,QUORVELPGSTRUC\r\n"
    "528,0=1,10019,0,26,23,12297,NODETREEICON\r\n"
    "556,0=1,206,1,26,23,8214,ZoomToRegion\r\n"
    "582,0=1,204,0,26,23,8221,ZoomFitObjects\r\n"
    "608,0=1,202,0,26,23,8213,ZoomFitPage\r\n"
    "556,25=1,200,0,26,23,12289,ZOOM100\r\n"
    "582,25=1,198,0,26,23,8216,ZoomIn\r\n"
    "608,25=1,199,0,26,23,8215,ZoomOut\r\n"
    "530,25=1,10762,0,26,23,12302,ZOOMWORKAREA\r\n"
    "0,26=3,526,20,3,14,MS_Sans_Serif\r\n"
    "\n"
    "[Icon Bar Quorvel]\r\n"
    "1:1=2,140,2,2,0,1,49,26,8219,TextOnOff\r\n"
    "1:2=2,247,0,2,0,1,49,26,8220,Escape\r\n"
    "1:3=1,128,1,25,25,8193,QUORVELCreateConnector\r\n"
    "1:4=1,249,1,25,25,8194,QUORVELCreateArcTopConn\r\n"
    "1:5=1,248,1,25,25,8195,QUORVELCreateArcSideConn\r\n"
    "1:6=1,129,1,25,25,8203,QUORVELCreateLine\r\n"
    "1:7=1,130,1,25,25,8204,QUORVELCreatePolyLine\r\n"
    "1:8=1,136,1,25,25,8202,QUORVELCreateWedge\r\n"
    "1:9=1,141,0,25,25,8218,QUORVELFitBoxToText\r\n"
    "1:10=1,142,0,25,25,8205,QUORVELAlignHorizontal\r\n"
    "1:11=1,155,0,25,25,8207,QUORVELSpreadHorz\r\n"
    "1:12=1,251,128,25,25,8227,QUORVELGridVisibility\r\n"
    "2:3=1,131,1,25,25,8196,QUORVELCreateBox\r\n"
    "2:4=1,132,1,25,25,8197,QUORVELCreateRoundBox\r\n"
    "2:5=1,133,1,25,25,8198,QUORVELCreateEllipse\r\n"
    "2:6=1,134,1,25,25,8199,QUORVELCreatePolygon\r\n"
    "2:7=1,135,1,25,25,8200,QUORVELCreateRPolygon\r\n"
    "2:8=1,250,1,25,25,8201,QUORVELCreateDiamond\r\n"
    "2:9=1,138,1,25,25,8217,QUORVELCreateLabel\r\n"
    "2:10=1,240,0,25,25,8206,QUORVELAlignVertical\r\n"
    "2:11=1,156,0,25,25,8208,QUORVELSpreadVert\r\n"
    "2:12=1,252,129,25,25,8228,QUORVELGridSnap\r\n"
    "1:13=1,188,0,49,26,8209,IDPARENT\r\n"
    "1:14=1,189,0,49,26,8210,IDCHILD\r\n"
    "\n"
    "[Grid]\r\n"
    "ShowGrid=0\r\n"
    "ObjectGrid=0\r\n"
    "\n"
    "[User Settings]\r\n"
    "PrintOrient=2\r\n"
    "MaxPageWindows=4\r\n"
    "PageStructureOutline=1\r\n"
    "\n"
    "[Document Settings]\r\n"
    "PrintPgBorder=0\r\n"
    "CreatePortNodes=1\r\n"
    "CreateCrossConns=0\r\n"
    "MarginLeft=72\r\n"
    "MarginRight=72\r\n"
    "MarginTop=72\r\n"
    "MarginBottom=72\r\n"
    "OvalW=0x00050000\r\n"
    "OvalH=00000000\r\n"
    "\n"
    "[Startup]\r\n"
    "master=startup\\startup.msp\r\n"
    "usemaster=1\r\n"
    "lastTemplateSelection=1\r\n"
    "method=0\r\n";

// Unlike the dialog templates, this entry's size counts the closing zero byte, so the data is a
// complete C string and is one byte longer than the text itself. Inside the text, the startup
// values select sections by name: IconBarStartup=idef0bar goes with [Icon Bar idef0bar], and
// ControlRibbonStartup=idef0ribbon with [Control Ribbon idef0ribbon]. Each such name is the
// section text from kShellStrings ("Icon Bar", "Control Ribbon"), a space and the value. Renaming
// a bar or ribbon therefore means changing both the value and the section heading, or the value
// names a section that is not there.
const win::DataResource kShellData[] = {
    {win::RT_RCDATA, win::MAKEINTRESOURCE(259), kDefaultSettingsText,
     sizeof kDefaultSettingsText},
};

}  // namespace

// The strings and the default settings text go out together because they depend on each other: the
// settings text spells out section and key names such as "Grid" and "ShowGrid" instead of taking
// them from kShellStrings, so a name changed in one has to be changed in the other, or the written
// default would stand under a key that is no longer looked up by that text. The table also serves
// the object store, whose own table leaves out 15, 27, 28 and 29 because they are here; dropping
// one of these would take a node type's name from both.
const win::ResourceTable& ShellResources() {
  // The table is built during the first call and kept until the program ends; later calls skip the
  // initialisation, and the language makes a simultaneous first call from another thread wait for
  // it. Each count must stay beside its own array. There is one data entry, so the second division
  // gives 1, while the string count is far larger; exchanging them would describe data entries
  // that do not exist. The divisions work because both names are arrays in this file: on a
  // pointer, sizeof would give the pointer's size and a wrong count without an error.
  static const win::ResourceTable table{kShellStrings,
                                        sizeof kShellStrings / sizeof kShellStrings[0],
                                        kShellData, sizeof kShellData / sizeof kShellData[0]};
  // The result refers to the static object, not to a copy, so repeated calls give the same address
  // and a caller may keep the reference. It is const and stays owned by this function: callers
  // neither change nor free it. The arrays it was built from have static storage too, so their
  // addresses stay valid as long as the table is in use.
  return table;
}

}  // namespace resources
