// Strings of the file layer, the file dialogs and the byte-order converter:
// the file result messages, the file-type filters with their default
// extensions (one pair of ids per type bit), and the dialog titles.
#include "resources/program_resources.h"

namespace resources {
namespace {

// From 5376 to 5447 a filter has an even id and its default extension the next odd one, except for
// the titles at 5424 to 5427 and the gap at 5402 and 5403. Bit 4 gives 5376 + 8 = 5384, with "QVD"
// at 5385; bit 16 gives 5408, where the exchange formats begin. The last two pairs start on odd
// ids, 5463 and 5465. In each filter a bar closes the description and another closes the pattern.
// Extensions repeat, as TXT does for three types, so an extension alone does not identify a type.
// Row 63753 takes a long, then an unsigned int shown in hex.
const win::StringResource kFileStrings[] = {
    {56, "Disk full"},
    {57, "File locked"},
    {58, "File not open"},
    {59, "I/O Error"},
    {60, "Bad filename"},
    {61, "Bad reference number"},
    {62, "Software volume locked"},
    {63, "Hardware volume locked"},
    {64, "No write permission"},
    {65, "End of file"},
    {66, "External file system"},
    {67, "Diagram cannot be opened by this version of Quorvel."},
    {68, "Diagram has too many objects."},
    {69, "Open failure"},
    {70, "Close failure"},
    {73, "An unknown system error has occurred (%d)"},
    {223, "\nThis file already exists.\n\nReplace existing file?"},
    {270, "Incorrect file type"},
    {273, "\nThis filename is not valid."},
    // The engine's own types: low-word bit b at 5376 + 2b (0x2000 has none).
    {5376, "Diagram Files(*.RLD)|*.rld|"},
    {5377, "RLD"},
    {5378, "Dravelin Page(*.RLP)|*.rlp|"},
    {5379, "RLP"},
    {5380, "Dravelin Page and Subpages(*.RLP)|*.rlp|"},
    {5381, "RLP"},
    {5382, "Dravelin 3.0 Diagram(*.RLD)|*.rld|"},
    {5383, "RLD"},
    {5384, "Quorvel Diagram Files(*.QVD)|*.qvd|"},
    {5385, "QVD"},
    {5386, "Quorvel Page Files(*.QVP)|*.qvp|"},
    {5387, "QVP"},
    {5388, "Text File(*.TXT)|*.txt|"},
    {5389, "TXT"},
    {5390, "Text by Delimiters(*.TXT)|*.txt|"},
    {5391, "TXT"},
    {5392, "Text by Block Count(*.TXT)|*.txt|"},
    {5393, "TXT"},
    {5394, "Windows MetaFile(*.WMF)|*.wmf|"},
    {5395, "WMF"},
    {5396, "Selection as Windows MetaFile(*.WMF)|*.wmf|"},
    {5397, "WMF"},
    {5398, "Windows Bitmap(*.BMP)|*.bmp,*.dib|"},
    {5399, "BMP"},
    {5400, "Selection as Windows Bitmap(*.BMP)|*.bmp,*.dib|"},
    {5401, "BMP"},
    {5404, "Master Page Files(*.MSP)|*.msp|"},
    {5405, "MSP"},
    {5406, "Quorvel 3.5 Diagram Files (*.qvd)|*.qvd|"},
    {5407, "QVD"},
    // The exchange formats: high-word bits.
    {5408, "AML Files(*.AML)|*.aml|"},
    {5409, "AML"},
    {5410, "IDL Files(*.IDL)|*.idl|"},
    {5411, "IDL"},
    {5412, "SML Files(*.SML)|*.sml|"},
    {5413, "SML"},
    {5414, "Data Dictionary Files(*.DAT)|*.dat|"},
    {5415, "DAT"},
    {5416, "Cost Data Files(*.ABC)|*.abc|"},
    {5417, "ABC"},
    {5418, "Glossary Files(*.GLS)|*.gls|"},
    {5419, "GLS"},
    {5420, "Dictionary Export Files(*.DDX)|*.ddx|"},
    {5421, "DDX"},
    {5422, "Node Tree Files(*.NDT)|*.ndt|"},
    {5423, "NDT"},
    {5424, "File Import"},
    {5425, "File Export"},
    {5426, "Open Diagram"},
    {5427, "Save Diagram As"},
    {5428, "Master Page Files(*.MSP)|*.msp|"},
    {5429, "MSP"},
    {5430, "DIDov Files (*.EZA)|*.eza|"},
    {5431, "EZA"},
    {5432, "Export Data Base (*.EXP)|*.exp|"},
    {5433, "EXP"},
    {5434, "Integration Matrix Files(*.IMF)|*.imf|"},
    {5435, "IMF"},
    {5436, "SQL Files(*.SQL)|*.sql|"},
    {5437, "SQL"},
    // The simulation and workflow outputs (top bit of the high word).
    {5438, "VWF Output Files(*.cdl)|*.cdl|"},
    {5439, "CDL"},
    {5440, "DariVaz Output Files(*.csv)|*.csv|"},
    {5441, "CSV"},
    {5442, "DariVaz Output Files(*.wk1)|*.wk1|"},
    {5443, "WK1"},
    {5444, "ZRA Output Files(*.out)|*.out|"},
    {5445, "OUT"},
    {5446, "DariVaz Output Files(*.mod)|*.mod|"},
    {5447, "MOD"},
    {5463, "CML Files(*.CML)|*.cml|"},
    {5464, "CML"},
    {5465, "OWR Export|*.win|"},
    {5466, "WIN"},
    {63753, "Error converting obj %ld, type %X.  Diagram may not be useable."},
};

// The Import/Export template of the file dialogs: the common Open and Save
// layout under the common dialogs' control ids (edt1 1152, lst1 1120, lst2
// 1121, cmb1 1136, cmb2 1137, stc1-stc4 1088-1091, chx1 1040, psh15 1038),
// with the file-type list labelled "&Format:".
const char kImportExportTemplate[] =
    "DIALOG 600 36, 24, 264, 134\n"
    "STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU\n"
    "CAPTION \"Import/Export\"\n"
    "FONT 8, \"Helv\"\n"
    "BEGIN\n"
    "  LTEXT \"File &Name:\", 1090, 6, 6, 76, 9\n"
    "  EDITTEXT 1152, 6, 16, 90, 12, ES_AUTOHSCROLL | ES_OEMCONVERT\n"
    "  LISTBOX 1120, 6, 32, 90, 68, LBS_SORT | LBS_HASSTRINGS | WS_VSCROLL | WS_TABSTOP\n"
    "  LTEXT \"&Directories:\", -1, 110, 6, 92, 9\n"
    "  LTEXT \"\", 1088, 110, 18, 92, 9, SS_NOPREFIX\n"
    "  LISTBOX 1121, 110, 32, 92, 68, LBS_SORT | LBS_HASSTRINGS | WS_VSCROLL | WS_TABSTOP\n"
    "  LTEXT \"&Format:\", 1089, 6, 104, 90, 9\n"
    "  COMBOBOX 1136, 6, 114, 90, 36, CBS_DROPDOWNLIST | CBS_AUTOHSCROLL | WS_BORDER | "
    "WS_VSCROLL | WS_TABSTOP\n"
    "  LTEXT \"Dri&ves:\", 1091, 110, 104, 92, 9\n"
    "  COMBOBOX 1137, 110, 114, 92, 68, CBS_DROPDOWNLIST | CBS_AUTOHSCROLL | CBS_SORT | "
    "CBS_HASSTRINGS | WS_BORDER | WS_VSCROLL | WS_TABSTOP\n"
    "  DEFPUSHBUTTON \"OK\", IDOK, 208, 6, 50, 14, WS_GROUP\n"
    "  PUSHBUTTON \"Cancel\", IDCANCEL, 208, 24, 50, 14, WS_GROUP\n"
    "  PUSHBUTTON \"&Help\", 1038, 208, 46, 50, 14, WS_GROUP\n"
    "  CHECKBOX \"&Read Only\", 1040, 208, 68, 50, 12, WS_GROUP\n"
    "END\n";

// The template is joined from adjacent literals, and a statement ends only where a literal carries
// \n. Both COMBOBOX statements run over two literals with no \n after the first, and adding one
// there would cut the statement in two. Control 1088 has SS_NOPREFIX, so an ampersand in a
// directory name is shown as it is and not taken as an access key mark. The length excludes the
// closing NUL that sizeof counts.
const win::DataResource kFileData[] = {
    {win::RT_DIALOG, win::MAKEINTRESOURCE(600), kImportExportTemplate,
     sizeof kImportExportTemplate - 1},
};

}  // namespace

// The table is a function-local static, so it is constructed when first asked for and shared by
// later calls. Since C++11 that construction happens once even if several threads make the first
// call together.
const win::ResourceTable& FileResources() {
  // The strings and their row count come first, then the templates and theirs. The counts follow
  // the arrays, so a new file type needs only its two rows above. Each count must be taken from
  // the array it stands beside, since a count from the other array would still compile.
  static const win::ResourceTable table{kFileStrings,
                                        sizeof kFileStrings / sizeof kFileStrings[0], kFileData,
                                        sizeof kFileData / sizeof kFileData[0]};
  // Returning a reference is sound because the static table outlives the call.
  return table;
}

}  // namespace resources
