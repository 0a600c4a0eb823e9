#include "engine/attach.h"

#include <vector>

#include "engine/object_deletion.h"
#include "engine/object_utilities.h"
#include "engine/picking.h"
#include "engine/port_nodes.h"
#include "engine/rendering.h"
#include "engine/selection.h"
#include "platform/kernel/kernel.h"
#include "platform/user/user.h"
#include "shell/page_structure.h"
#include "shell/page_window.h"
#include "shell/settings_values.h"
#include "shell/status_line.h"
#include "store/hook_table.h"
#include "store/id_lists.h"
#include "store/object_table.h"
#include "store/undo.h"
#include "store/utility.h"

namespace engine {

using store::ObjectId;

namespace {

constexpr uint16_t kMessageAlreadyAttached = 162;
constexpr uint16_t kPromptPickPage = 190;
constexpr uint16_t kStatusShowingPort = 160;
constexpr uint16_t kStatusPickRepresented = 161;
constexpr int16_t kPickNodes = 4;
constexpr uint32_t kPickMasks = (0x20u << 16) | 0x1000u;
constexpr win::DWORD kTickMilliseconds = 16;

// Keeps the window painted while the preview is shown. The wait runs on
// the platform clock (a test's stepped clock passes it at once) and reads
// no input: a click meant for the pick that follows must not be taken
// while the other page is in front.
void WaitPainting(win::HWND window, int16_t ticks) {
  for (int16_t i = 0; i < ticks; ++i) {
    if (window != 0) win::UpdateWindow(window);
    win::WaitTicks(kTickMilliseconds);
  }
}

// Shows the port node and lets the user pick what it stands for; 0 when
// the pick is cancelled or the hook refuses it.
ObjectId PickRepresented(ObjectId node, ObjectId nodePage, ObjectId attached, ObjectId port) {
  shell::ShowStatusText(kStatusShowingPort);
  shell::ShowPageWindow(attached);
  const ObjectId preview = ShowPortPreview(port);
  if (preview != 0) {
    ScrollObjectIntoView(preview);
    WaitPainting(shell::FindPageWindow(attached), kPortPreviewTicks);
  }
  shell::ShowPageWindow(nodePage);
  shell::ShowStatusText(kStatusPickRepresented);
  ObjectId picked = PickObject(kPickNodes, nodePage, kPickMasks);
  if (picked != 0 && !store::CallBeforeAttachHook(node, attached, port, picked)) picked = 0;
  if (preview != 0) DeleteNode(preview, kDeleteQuiet);
  return picked;
}

}  // namespace

int16_t AttachPage(ObjectId page, ObjectId node) {
  if (!store::IsNode(node)) return 0;
  if (GetNodeRefinement(node) != 0) {
    store::ShowErrorMessage(kMessageAlreadyAttached);
    return 0;
  }
  const ObjectId attached = shell::PickPage(1, kPromptPickPage);
  if (attached == 0) return 0;
  if (!store::CallBeforeAttachHook(node, attached, 0, 0)) return 0;
  store::UndoMark mark;
  if (!store::SetUndoMark(&mark)) return 0;
  std::vector<ObjectId> ports, targets;
  if (shell::GetDocumentSettings().AttachMorph) {
    ObjectId listed[store::kScratchListCapacity];
    int16_t n = 0;
    ListRepresentingPortNodes(attached, &n, listed, store::kScratchListCapacity);
    for (int16_t i = 0; i < n; ++i) {
      const ObjectId picked = PickRepresented(node, page, attached, listed[i]);
      if (picked == 0) {
        shell::ClearStatusText();
        store::RollBackToUndoMark(&mark);
        return 0;
      }
      ports.push_back(listed[i]);
      targets.push_back(picked);
    }
  }
  shell::ClearStatusText();
  if (!AttachPageToNode(node, attached, static_cast<int16_t>(ports.size()), targets.data(),
                        ports.data())) {
    store::RollBackToUndoMark(&mark);
    return 0;
  }
  store::ReleaseUndoMark(&mark);
  if (win::HWND w = shell::FindPageWindow(page)) shell::InvalidatePageWindow(w, nullptr);
  return 1;
}

}  // namespace engine
