// What the document files need of the engine and the shell that those
// subsystems have not built yet. Each function is declared in the namespace
// of the code that will own it and has the least body here
// (native_file_seams.cpp) that keeps loading and saving whole; the owner
// replaces the body, and this header then includes the owner's header.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/connector_drawing.h"   // UpdateConnectorBounds, GetConnectorLabelPoint
#include "engine/connector_geometry.h"  // ClipToOutline
#include "engine/orthogonal_route.h"    // SnapRouteToUnits, AlignRouteSegments
#include "engine/text_editing.h"  // EndTextEdit
#include "engine/text_layout.h"   // RedrawPage
#include "engine/text_variables.h"  // RefreshModificationVariables
#include "shell/ole_server.h"  // IsOleEmbedded, RevokeOleDocument, RegisterOleDocument, NotifyOleClosed
#include "shell/page_window.h"   // SetPageNameAndNumber
#include "shell/page_attributes.h"
#include "shell/page_structure.h"
#include "shell/recent_files.h"  // AddRecentFile
#include "store/store_types.h"

namespace engine {

// Moves the objects and their subtrees by minus the displacement.
int16_t MoveObjectsBy(store::ObjectId header, int32_t count, const store::ObjectId* list,
                      store::FixedCoord dx, store::FixedCoord dy, int16_t reparent,
                      int16_t invalidate);

}  // namespace engine

namespace shell {

// Frame title (start-up and frame window): the caption of the document's
// frame and its setting from the document path; untitled when empty.
std::string GetFrameTitleText();
void SetFrameTitleFromDocument();
// Save command 104: 1 when saved.
int16_t RunSaveCommand();
// Page windows: the open ones, bottom of the window order first; a window's
// scroll origin and frame; reopening the windows a file listed (pages in
// their stored order); the page's name and number (retitling its window).
std::vector<store::ObjectId> ListOpenPageWindows();
void GetPageWindowPlacement(store::ObjectId page, store::Point* scroll, store::Rect* frame);
// Opens the windows the file marked as open (at most MaxPageWindows, in
// their stored order); 0 when there were none.
int16_t ReopenPageWindows();
// Refreshes after a load: the ribbon; the zoom command. (The page picker,
// master-page texts, chart sizes and the current master page:
// shell/page_structure.h, shell/page_attributes.h.)
void RefreshRibbon();
void RunZoomCommand(int16_t command);

// Printer set-up as the native files store it.
struct StoredPrinterSetup {
  std::string device, driver, port;
  std::vector<uint8_t> deviceMode;
};
// The document's set-up; false when the default printer is used.
bool GetStoredPrinterSetup(StoredPrinterSetup* out);
// Hands a set-up read from a file to the printing code; an empty one
// means the default printer.
void ApplyStoredPrinterSetup(const StoredPrinterSetup& setup);

}  // namespace shell
