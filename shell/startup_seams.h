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
#include "shell/bars.h"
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
#include "engine/text_variables.h"
#include "store/store_types.h"
#include "method/grid_box.h"
// PageStructureWindowProc and engine::ForgetNewPageMaster.
#include "shell/page_attributes.h"
#include "shell/page_structure.h"
// PageOverviewWindowProc, the class "ShowPage".
#include "engine/peek_window.h"

namespace shell {

// ---- Page windows, scrolling and zoom ----
// Shows the scroll bar of the text being edited again.
void ShowEditedTextScrollBar();
// Brings the scroll bar of the text being edited up to date.
void UpdateEditedTextScrollBar();

// ---- Bars: shell/bars.h; the docked message strip: shell/message_strip.h ----



}  // namespace shell

namespace engine {

// ---- Text editor ----
// The text editor itself: engine/text_editing.h, engine/text_clipboard.h.
// RefreshTextVariable: engine/text_variables.h.



}  // namespace engine



namespace shell {
// ---- Window classes of other parts ----
}  // namespace shell


namespace engine {
// Takes the selection list from the scratch list pool: 1, 0 when none.
int16_t InitSelectionList();
}  // namespace engine
