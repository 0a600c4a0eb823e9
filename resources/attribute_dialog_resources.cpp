/*
 * Supplies three dialog templates as resource script text and hands them out through one table, in
 * which each is listed by number, text and length. The text is only data here: no dialog is
 * created and no control is filled in this code. Control numbers are unique within a template but
 * not between them: 1136 is the line style list in dialog 617 and the font list in dialog 100, and
 * 1040 is Current in one and Strikeout in the other. Code that handles a control must therefore
 * know which dialog it belongs to.
 */
#include "resources/program_resources.h"

namespace resources {

namespace {

// Visual Attributes: the owner-drawn lists of line styles, fills and
// palette colours, the drawing mode, and where the change goes.
const char kVisualAttributesTemplate[] =
    "DIALOG 617 20, 20, 232, 150\n"
    "STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU\n"
    "CAPTION \"Visual Attributes\"\n"
    "FONT 8, \"Helv\"\n"
    "BEGIN\n"
    "  LTEXT \"&Line Style\", -1, 6, 6, 80, 9\n"
    "  COMBOBOX 1136, 6, 16, 80, 120, CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | WS_VSCROLL | WS_TABSTOP\n"
    "  LTEXT \"Line &Color\", -1, 94, 6, 70, 9\n"
    "  COMBOBOX 1137, 94, 16, 70, 120, CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | WS_VSCROLL | WS_TABSTOP\n"
    "  LTEXT \"&Fill Style\", -1, 6, 40, 80, 9\n"
    "  COMBOBOX 1138, 6, 50, 80, 120, CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | WS_VSCROLL | WS_TABSTOP\n"
    "  LTEXT \"Fill C&olor\", -1, 94, 40, 70, 9\n"
    "  COMBOBOX 1139, 94, 50, 70, 120, CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | WS_VSCROLL | WS_TABSTOP\n"
    "  LTEXT \"&Text Color\", -1, 6, 74, 80, 9\n"
    "  COMBOBOX 1140, 6, 84, 80, 120, CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | WS_VSCROLL | WS_TABSTOP\n"
    "  LTEXT \"Com&bo Logic\", -1, 94, 74, 70, 9\n"
    "  COMBOBOX 1141, 94, 84, 70, 60, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP\n"
    "  GROUPBOX \"Apply To\", -1, 6, 108, 158, 28\n"
    "  AUTOCHECKBOX \"Current\", 1040, 14, 120, 60, 12, WS_TABSTOP\n"
    "  AUTOCHECKBOX \"Future\", 1041, 90, 120, 60, 12, WS_TABSTOP\n"
    "  DEFPUSHBUTTON \"OK\", IDOK, 174, 6, 52, 14, WS_GROUP | WS_TABSTOP\n"
    "  PUSHBUTTON \"Cancel\", IDCANCEL, 174, 24, 52, 14, WS_TABSTOP\n"
    "  PUSHBUTTON \"Reset\", 1033, 174, 42, 52, 14, WS_TABSTOP\n"
    "END\n";

// Color Palette: the colour dialog with the document palette as its
// application colours and the colour editor open from the start.
const char kPaletteColorsTemplate[] =
    "DIALOG 672 2, 0, 300, 150\n"
    "STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU\n"
    "CAPTION \"Color Palette\"\n"
    "FONT 8, \"Helv\"\n"
    "BEGIN\n"
    "  LTEXT \"&Basic Colors:\", -1, 4, 4, 140, 9\n"
    "  LISTBOX 720, 4, 14, 140, 56, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP\n"
    "  LTEXT \"A&pplication Colors:\", -1, 4, 72, 140, 9\n"
    "  LISTBOX 721, 4, 82, 140, 40, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP\n"
    "  PUSHBUTTON \"&Define Custom Colors >>\", 719, 4, 128, 140, 14, WS_TABSTOP\n"
    "  LTEXT \"Color|Sol&id\", 709, 152, 14, 40, 26, SS_LEFT | WS_BORDER\n"
    "  RTEXT \"Hu&e:\", -1, 196, 14, 24, 9\n"
    "  EDITTEXT 703, 222, 12, 18, 12, WS_TABSTOP\n"
    "  RTEXT \"&Sat:\", -1, 196, 28, 24, 9\n"
    "  EDITTEXT 704, 222, 26, 18, 12, WS_TABSTOP\n"
    "  RTEXT \"&Lum:\", -1, 196, 42, 24, 9\n"
    "  EDITTEXT 705, 222, 40, 18, 12, WS_TABSTOP\n"
    "  RTEXT \"&Red:\", -1, 246, 14, 24, 9\n"
    "  EDITTEXT 706, 272, 12, 18, 12, WS_TABSTOP\n"
    "  RTEXT \"&Green:\", -1, 246, 28, 24, 9\n"
    "  EDITTEXT 707, 272, 26, 18, 12, WS_TABSTOP\n"
    "  RTEXT \"Bl&ue:\", -1, 246, 42, 24, 9\n"
    "  EDITTEXT 708, 272, 40, 18, 12, WS_TABSTOP\n"
    "  PUSHBUTTON \"&Add to Custom Colors\", 712, 152, 60, 138, 14, WS_TABSTOP\n"
    "  DEFPUSHBUTTON \"OK\", IDOK, 152, 128, 44, 14, WS_GROUP | WS_TABSTOP\n"
    "  PUSHBUTTON \"Cancel\", IDCANCEL, 200, 128, 44, 14, WS_GROUP | WS_TABSTOP\n"
    "END\n";

// Text Attributes: the font dialog's controls with the justification and
// where the change goes.
const char kTextAttributesTemplate[] =
    "DIALOG 100 13, 54, 272, 170\n"
    "STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU\n"
    "CAPTION \"Text Attributes\"\n"
    "FONT 8, \"Helv\"\n"
    "BEGIN\n"
    "  LTEXT \"&Font:\", -1, 6, 3, 40, 9\n"
    "  COMBOBOX 1136, 6, 13, 94, 64, CBS_DROPDOWN | CBS_SORT | WS_VSCROLL | WS_TABSTOP\n"
    "  LTEXT \"Font St&yle:\", -1, 108, 3, 50, 9\n"
    "  COMBOBOX 1137, 108, 13, 64, 64, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP\n"
    "  LTEXT \"&Size:\", -1, 179, 3, 30, 9\n"
    "  COMBOBOX 1138, 179, 13, 32, 64, CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP\n"
    "  GROUPBOX \"Effects\", 1072, 6, 72, 84, 64\n"
    "  AUTOCHECKBOX \"Stri&keout\", 1040, 10, 82, 49, 10, WS_TABSTOP\n"
    "  AUTOCHECKBOX \"&Underline\", 1041, 10, 94, 51, 10\n"
    "  LTEXT \"&Color:\", 1091, 10, 106, 30, 9\n"
    "  COMBOBOX 1139, 10, 116, 74, 100, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP\n"
    "  GROUPBOX \"Justification\", -1, 96, 72, 64, 44\n"
    "  AUTORADIOBUTTON \"&Left\", 650, 100, 82, 56, 10, WS_GROUP | WS_TABSTOP\n"
    "  AUTORADIOBUTTON \"&Center\", 651, 100, 92, 56, 10\n"
    "  AUTORADIOBUTTON \"&Right\", 652, 100, 102, 56, 10\n"
    "  GROUPBOX \"A&pply To\", -1, 166, 72, 56, 44\n"
    "  AUTOCHECKBOX \"Current\", 640, 170, 84, 48, 10, WS_GROUP | WS_TABSTOP\n"
    "  AUTOCHECKBOX \"Future\", 641, 170, 98, 48, 10, WS_TABSTOP\n"
    "  GROUPBOX \"Sample\", 1073, 96, 120, 126, 44\n"
    "  CTEXT \"AaBbYyZz\", 1092, 100, 130, 118, 30, SS_NOPREFIX\n"
    "  DEFPUSHBUTTON \"OK\", IDOK, 226, 6, 40, 14, WS_GROUP | WS_TABSTOP\n"
    "  PUSHBUTTON \"Cancel\", IDCANCEL, 226, 24, 40, 14, WS_GROUP | WS_TABSTOP\n"
    "  PUSHBUTTON \"&Apply\", 1026, 226, 42, 40, 14, WS_GROUP | WS_TABSTOP\n"
    "  PUSHBUTTON \"&Help\", 1038, 226, 60, 40, 14, WS_GROUP | WS_TABSTOP\n"
    "END\n";

// Builds one entry from a dialog number and its template. MAKEINTRESOURCE stores the number in the
// name pointer itself, so 617 becomes a pointer of value 617, which IS_INTRESOURCE recognises
// because it is at most 0xFFFF; such a name must not be read as a string. The number has to fit in
// 16 bits. The text argument must be a character array, since sizeof supplies the length: a
// template "AB" occupies 3 bytes and is entered as 2, without its terminating zero.
#define QUORVEL_DIALOG(id, text) {win::RT_DIALOG, win::MAKEINTRESOURCE(id), text, sizeof text - 1}
// Each number is written twice, here and in the DIALOG line of its template, and the two must stay
// equal; the compiler does not compare them. MAKEINTRESOURCE is not constexpr, so the language
// allows this array to be filled during program start rather than at compile time. Initialisers of
// static objects in other source files should therefore not rely on its entries being ready.
const win::DataResource kAttributeDialogData[] = {
    QUORVEL_DIALOG(617, kVisualAttributesTemplate),
    QUORVEL_DIALOG(672, kPaletteColorsTemplate),
    QUORVEL_DIALOG(100, kTextAttributesTemplate),
};
#undef QUORVEL_DIALOG

}  // namespace

// Gives access to the templates from outside, as the array and texts above are local to this
// source file. Every call returns the same table.
const win::ResourceTable& AttributeDialogResources() {
  // Only data entries are supplied, so the string part is null with a count of 0. Dividing the
  // array's size by that of one entry gives 3 now and keeps pace when a dialog is added above.
  // Being static, the table outlives the call, which makes returning a reference to it valid.
  static const win::ResourceTable table{nullptr, 0, kAttributeDialogData,
                                        sizeof kAttributeDialogData / sizeof kAttributeDialogData[0]};
  return table;
}

}  // namespace resources
