// What the start-up, the frame window and the shell commands call of code
// that is not built yet: the menus and their state, the page windows with
// scrolling and zoom, the bars,
// the text editor and the engine's tool state. Each function is
// declared in the namespace of the code that will own it and has the least
// body (startup_seams.cpp) that keeps the start-up and the commands whole;
// its owner replaces the body and the declaration moves to the owner's
// header.
#pragma once

#include <cstdint>

#include "platform/win_types.h"
#include "shell/apply_to.h"
#include "shell/dialog_runner.h"
#include "shell/menu_bar.h"
#include "shell/menu_state.h"
#include "shell/menu_tables.h"
#include "shell/message_strip.h"
#include "engine/rendering.h"
#include "shell/page_window.h"
#include "shell/page_window_seams.h"
#include "shell/recent_files.h"
#include "shell/scroll.h"
#include "shell/zoom.h"
#include "store/document_files.h"
#include "engine/text_clipboard.h"
#include "engine/text_editing.h"
#include "store/store_types.h"
#include "method/grid_box.h"
// PageStructureWindowProc and engine::ForgetNewPageMaster.
#include "shell/page_attributes.h"
#include "shell/page_structure.h"

namespace shell {

// ---- Page windows, scrolling and zoom ----
// Shows the scroll bar of the text being edited again.
void ShowEditedTextScrollBar();
// Brings the scroll bar of the text being edited up to date.
void UpdateEditedTextScrollBar();

// ---- Bars ----
// Creates the icon bar and the control ribbon from [Icon Bar Preferences].
int16_t CreateBars();
// The pressed state of the bitmap button of a command on either bar: 1
// pressed, 0 not, -1 when no button carries the command.
int16_t GetBarButtonPressed(uint16_t command);
// Shows or hides a bar (1 the control ribbon, 2 the icon bar) under its
// name (null keeps the current one): 1, 0 when it cannot be shown.
int16_t ShowBar(int16_t bar, int16_t show, const char* name);

// ---- Ribbon text controls ----
// Fills the ribbon's font combo (3) from the font table and selects the
// default font (1) after the printer and with it the font table changed.
void FillFontCombo(int16_t combo, int16_t selectDefault);


}  // namespace shell

namespace engine {

// ---- Text editor ----
// The text editor itself: engine/text_editing.h, engine/text_clipboard.h.
// Refreshes a text variable on all pages (8: the file name).
void RefreshTextVariable(int16_t variable);


// ---- Ribbon and new pages ----
// The font controls of the ribbon.
void ResetRibbonFontControls();

}  // namespace engine



namespace shell {
// ---- Window classes of other parts ----
win::LRESULT PageOverviewWindowProc(win::HWND, win::UINT, win::WPARAM, win::LPARAM);
win::LRESULT IconBarWindowProc(win::HWND, win::UINT, win::WPARAM, win::LPARAM);
// The bar buttons' classes and the apply-to control's class: 1.
int16_t RegisterBarButtonClasses(win::HINSTANCE instance);
}  // namespace shell


namespace engine {
// Takes the selection list from the scratch list pool: 1, 0 when none.
int16_t InitSelectionList();
}  // namespace engine
