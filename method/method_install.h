// The installation of the method layer into the engine, and the small hook
// callbacks that live beside it: text edit, ribbon, connector-end drag and
// tool reset, data placed by the OLE server, pages inserted from a page file.
// RunStartupTask is declared with the dispatcher (method_dispatch.h).
#pragma once

#include <cstdint>

#include "platform/win_types.h"
#include "store/store_types.h"

namespace method {

using store::ObjectId;

// Reads the style record and the option defaults (first install only), sets
// the mode bars and the default style fonts, fills the hook slots, sets the
// engine's switches for method models and the byte-order conversion of the
// method's attribute items. A later install (the shell's command 112) fills
// the slots and switches again but keeps the options and style read.
void InstallMethodLayer();
// Whether the settings were read by an install; the next install reads
// them afresh after a reset (tests, a new program start).
int16_t IsMethodLayerInstalled();
void ResetMethodInstall();

// AfterTextEdit: a changed text travels along the object's text links.
int16_t HandleTextEdited(ObjectId object, int16_t changed);
// AfterRibbonChange: after the line, font face, size or fill control
// (2, 6, 8, 10) the selected entities are laid out again and the arrows of
// the selected labels re-routed, each in the previous command's undo step.
int16_t HandleRibbonChange(int16_t control);
// BeforeDragConnectorEnd: the connector is clipped at the node outlines
// while its end is dragged; HandleToolReset ends that. 1 lets the drag go on.
int16_t HandleConnectorEndDrag(ObjectId connector, int16_t endFlag);
// OnToolReset: the current connector's clipping off again; it empties its
// own slot, so it acts on the dragged connector once only.
int16_t HandleToolReset();
// AfterServerDataPlaced: the page's nodes and connectors go through the
// paste rules as after a Paste.
int16_t HandleServerDataPlaced(ObjectId page);
// AfterInsertPages: every inserted page gets the current method version,
// is shown and has its model versions checked as a loaded page (load type
// 1); one refusal refuses the insert.
int16_t HandleInsertedPages(win::HFILE file, int16_t version, int16_t loadType, int16_t count,
                            ObjectId* pages);

}  // namespace method
