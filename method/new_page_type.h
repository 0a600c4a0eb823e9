// The New Page Type dialog (templates 500 for New Page and 501 for New),
// the master-page template history of the "Startup" settings section that
// the dialog and the Master Page page of Set Options share, and the two
// functions of the dialog that picks the master page of a new child page.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win_types.h"

namespace method {

// The page format the dialog chose, read by the set-up of the new page:
// 3 IDEF0 (an A-0 context page), 4 IDEF0 Leaf, 5 FEO, 6 Text, 7 Master,
// 8 IDEF1X, 9 Palette; other producers of pages use 14 CPNSyntax,
// 15 NodeTree and 16 ZRA Syntax.
extern int16_t NewPageFormat;
constexpr int16_t kFormatIdef0 = 3;
constexpr int16_t kFormatIdef0Leaf = 4;
constexpr int16_t kFormatMaster = 7;
constexpr int16_t kFormatPalette = 9;

constexpr uint16_t kDialogNewPage = 500;
constexpr uint16_t kDialogNewModel = 501;
// The controls of both templates.
constexpr uint16_t kNewPageLeafField = 3;
constexpr uint16_t kNewPageTypeList = 4;
constexpr uint16_t kNewPageMasterList = 5;
constexpr uint16_t kNewPageBrowse = 6;
constexpr uint16_t kNewPageLeafLabel = 12;

// "Startup" keys beside those of method_options.h.
constexpr uint16_t kKeyUseMaster = 62249;
constexpr uint16_t kKeyMethod = 62250;
constexpr uint16_t kKeyPageFormat = 62251;
constexpr uint16_t kDialogStartFailedId = 62252;
constexpr uint16_t kLeafNumberRefusedId = 64009;

// Runs dialog 501 (startup not 0, New) or 500 (New Page). 1 after OK, 0
// after Cancel; 0 with an error box when the dialog cannot be started.
int16_t RunNewPageTypeDialog(int16_t startup);
int16_t NewPageTypeDialogHandler(win::HWND dialog, uint16_t code, uint16_t item,
                                 uint16_t lParamLow, uint16_t lParamHigh);
// What OK of the dialog stores: the format, the typed leaf number, and for a
// new model the template choice in "Startup", for a new page its master.
void ApplyNewPageTypeChoice(win::HWND dialog);

// The node label a page of the format gets: "A-0", the typed leaf number
// (its first letter upper case), or the page-type word; empty for a format
// without one.
std::string NewPageFormatLabel(int16_t format);
// The leaf number typed in the dialog, its first letter made upper case.
std::string TypedLeafNumber();

// The template list: "None", then master, master1 to master3. The Set
// Options form reads a missing key as "master"; the form of dialog 501
// leaves it out. Either selects the entry holding the template that
// LastTemplateSelection names while usemaster is on, else "None".
void FillTemplateCombo(win::HWND dialog, uint16_t list);
void FillStartupTemplateCombo(win::HWND dialog, uint16_t list);
// OK of the Master Page page of Set Options: the choice into "Startup".
void SaveMasterTemplateChoice(win::HWND dialog, uint16_t list);
// 1 when the text is one of master, master1 to master3 (in this order,
// each read with the default "master"), after writing its position 1 to 4
// as LastTemplateSelection; else 0 and nothing written.
int16_t RememberTemplateSelection(const char* text);
// master3 takes master2, master2 master1, master1 master.
void ShiftTemplateHistory();
// The path of the template LastTemplateSelection names (1 to 4, default 1),
// read with the default "master", into a buffer of 128 bytes.
void ReadStartupTemplatePath(char* path);

// Dialog 502: list 5 gets "None" and the model's master pages with the page
// numbered 10000 selected; the child page of the current object gets the
// chosen one.
void FillDecompositionMasterCombo(win::HWND dialog);
void ApplyDecompositionMaster(win::HWND dialog);

}  // namespace method
