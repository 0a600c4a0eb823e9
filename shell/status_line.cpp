/*
 * Builds the status text from the selection and paints it into the bar's text cell. Calls come in
 * through UpdateStatusLine, which chooses between the fixed text and the normal line, skips a
 * normal line that has not changed, and hands the result to DrawStatusText. That function finds
 * the cell and a device context, and PaintStatusCell does the drawing. g_state links the calls: it
 * holds the fixed text, the last normal line and a record of the last paint asked for.
 */
#include "shell/status_line.h"

#include <cstdio>
#include <cstring>

#include "engine/selection_state.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"
#include "shell/bars.h"
#include "shell/string_loader.h"
#include "shell/system_colors.h"
#include "store/hook_table.h"
#include "store/object_table.h"

namespace shell {

namespace {

constexpr uint16_t kIdNode = 15;
constexpr uint16_t kIdArrow = 16;
constexpr uint16_t kIdRegion = 17;
constexpr uint16_t kIdPage = 18;
constexpr uint16_t kIdNoCurrentObject = 19;
constexpr uint16_t kIdType = 20;
constexpr uint16_t kIdMultipleSelection = 21;
constexpr uint16_t kIdOf = 24;
constexpr uint16_t kIdObjects = 221;

// The description buffer offered to the method layer's hook: it writes a
// zero-terminated text of at most 49 characters; the rest is a margin.
constexpr size_t kDescriptionSize = 50;
constexpr size_t kDescriptionBufferSize = 128;

StatusLineState g_state{};

// A kind 4 object is named by its own type, so its id comes from the store; any kind not listed
// reads as no current object.
uint16_t KindNameId(store::ObjectId object) {
  switch (store::GetObjectKind(object)) {
    case 16: return kIdRegion;
    case 2: return kIdPage;
    case 4: return store::GetNodeTypeNameId(object);
    case 8: return kIdArrow;
    default: return kIdNoCurrentObject;
  }
}

// The bar window's device context, 0 while the bar window is missing or
// hidden.
win::HDC GetVisibleBarDC(win::HWND bar) {
  if (!win::IsWindow(bar) || !win::IsWindowVisible(bar)) return 0;
  return win::GetDC(bar);
}
void ReleaseBarDC(win::HWND bar, win::HDC dc) { win::ReleaseDC(bar, dc); }

// Hands the cell back through callerData, the address of DrawStatusText's local pointer. That
// pointer stays null when no cell is visited, which is how the caller learns there is none.
int16_t FindFirstTextCell(uint16_t, int16_t, int16_t, void* cellData, void* callerData) {
  *static_cast<const TextCell**>(callerData) = static_cast<const TextCell*>(cellData);
  return 0;
}

}  // namespace

void FormatNormalStatus(std::string* line, std::string* zoom) {
  char described[kDescriptionBufferSize] = {};
  bool hookWrote = store::CallFormatStatusTextHook(described) != 0;
  // Ends the text at 49 characters whatever the hook wrote, so the copy into a string below stops
  // inside the buffer.
  described[kDescriptionSize - 1] = '\0';

  int16_t count = engine::GetSelectionCount();
  std::string description;
  if (hookWrote)
    description = described;
  else if (count >= 2)
    description = LoadResString(kIdMultipleSelection);
  else
    description = LoadResString(KindNameId(engine::GetCurrentObject()));

  *line = LoadResString(kIdType) + description;
  // With three objects selected this adds the kIdOf text, " 3 " and the kIdObjects text. A
  // description from the hook stands alone, without the count.
  if (count >= 2 && !hookWrote) {
    char tail[64];
    std::snprintf(tail, sizeof tail, " %s %d ", LoadResString(kIdOf).c_str(), count);
    *line += tail;
    *line += LoadResString(kIdObjects);
  }

  zoom->clear();
  store::ObjectId page = engine::GetCurrentPage();
  if (page != 0) {
    // The zoom is the low 16 bits of the field: 100 there gives "100%".
    int16_t percent = static_cast<int16_t>(
        store::GetObjectField(page, store::ObjectField::Zoom) & 0xFFFF);
    char text[16];
    std::snprintf(text, sizeof text, "%d%%", percent);
    *zoom = text;
  }
}

int16_t UpdateStatusLine(int16_t mode, const char* text) {
  std::string line, zoom;
  if (mode == kStatusShowFixed) {
    g_state.fixed = true;
    g_state.fixedText = text != nullptr ? text : "";
  } else if (mode == kStatusEndFixed) {
    g_state.fixed = false;
    // The cell still shows the fixed text, so the remembered line is forgotten; otherwise an
    // unchanged normal line would pass the comparison below and not be painted.
    g_state.lastDescription.clear();
    g_state.lastZoom.clear();
  }
  if (mode == kStatusRefresh || mode == kStatusEndFixed) FormatNormalStatus(&line, &zoom);

  // While a fixed text is up, refreshes and repaints draw it again and leave the remembered normal
  // line alone. The null zoom means no zoom box.
  if (g_state.fixed) return DrawStatusText(g_state.fixedText.c_str(), nullptr);

  if (mode != kStatusRepaint) {
    if (line == g_state.lastDescription && zoom == g_state.lastZoom) return 1;
    // Stored before painting, so a line that found no visible cell still counts as the last one;
    // kStatusRepaint paints it without comparing.
    g_state.lastDescription = line;
    g_state.lastZoom = zoom;
  }
  return DrawStatusText(g_state.lastDescription.c_str(), g_state.lastZoom.c_str());
}

void ShowStatusString(const char* text) { UpdateStatusLine(kStatusShowFixed, text); }

void ShowStatusText(uint16_t id) {
  std::string text = LoadResString(id);
  UpdateStatusLine(kStatusShowFixed, text.c_str());
}

void ClearStatusString() { UpdateStatusLine(kStatusEndFixed, nullptr); }
void ClearStatusText() { UpdateStatusLine(kStatusEndFixed, nullptr); }

int16_t DrawStatusText(const char* text, const char* zoom) {
  // Recorded before the cell is looked up, so the state tells what was asked for even when 0 is
  // returned.
  g_state.drawnText = text != nullptr ? text : "";
  g_state.drawnWithZoomBox = zoom != nullptr;
  g_state.drawnZoom = zoom != nullptr ? zoom : "";
  ++g_state.drawCount;

  const TextCell* cell = nullptr;
  ForEachBarCell(kBarRibbon | kBarIconBar, kCellMaskText, FindFirstTextCell, &cell);
  if (cell == nullptr || cell->barWindow == 0) return 0;
  win::HDC dc = GetVisibleBarDC(cell->barWindow);
  if (dc == 0) return 0;
  PaintStatusCell(dc, *cell, g_state.drawnText.c_str(), zoom);
  ReleaseBarDC(cell->barWindow, dc);
  return 1;
}

void PaintStatusCell(win::HDC dc, const TextCell& cell, const char* text, const char* zoom) {
  win::SetTextColor(dc, SystemColor(kColorButtonText));
  win::SetBkColor(dc, SystemColor(kColorButtonFace));
  win::HBRUSH face = win::CreateSolidBrush(SystemColor(kColorButtonFace));
  // The extra zeroed byte ends the name even when it fills cell.face completely.
  char faceName[sizeof cell.face + 1] = {};
  std::memcpy(faceName, cell.face, sizeof cell.face);
  win::HFONT font = win::CreateFont(cell.fontHeight, 0, 0, 0, 0, 0, 0, 0, win::DEFAULT_CHARSET,
                                    0, 0, 0, 0, faceName);
  win::HGDIOBJ oldFont = font != 0 ? win::SelectObject(dc, font) : 0;
  const int bevel = cell.bevelWidth;

  win::RECT area = cell.rect;
  auto shrink = [](win::RECT* r, int by) {
    r->left = static_cast<int16_t>(r->left + by);
    r->top = static_cast<int16_t>(r->top + by);
    r->right = static_cast<int16_t>(r->right - by);
    r->bottom = static_cast<int16_t>(r->bottom - by);
  };
  shrink(&area, bevel);
  win::FillRect(dc, &area, face);

  // The box comes first because it decides where the text area ends. With area.right 300 and width
  // 40, the box spans 260 to 300, the gap 254 to 260, and the text area stops at 254. An empty
  // zoom still draws the box.
  if (zoom != nullptr) {
    // The zoom box at the right end, wide enough for " 400%".
    int width = win::LOWORD(win::GetTextExtent(dc, " 400%%", 6));
    win::RECT box = area;
    box.left = static_cast<int16_t>(area.right - width);
    DrawSunkenBevel(dc, &box, bevel);
    win::RECT inner = box;
    shrink(&inner, bevel);
    win::DrawText(dc, zoom, -1, &inner,
                  win::DT_SINGLELINE | win::DT_CENTER | win::DT_VCENTER | win::DT_NOPREFIX);
    win::RECT gap = area;
    gap.right = box.left;
    gap.left = static_cast<int16_t>(box.left - 6);
    win::FillRect(dc, &gap, face);
    area.right = gap.left;
  }

  DrawSunkenBevel(dc, &area, bevel);
  shrink(&area, bevel);
  area.left = static_cast<int16_t>(area.left + 5);
  win::DrawText(dc, text != nullptr ? text : "", -1, &area,
                win::DT_SINGLELINE | win::DT_LEFT | win::DT_VCENTER | win::DT_NOPREFIX);

  if (font != 0) {
    // The old font goes back first, because GDI must not delete a font that is still selected into
    // a context.
    win::SelectObject(dc, oldFont);
    win::DeleteObject(font);
  }
  win::DeleteObject(face);
}

const StatusLineState& GetStatusLineState() { return g_state; }

void ResetStatusLine() { g_state = StatusLineState{}; }

}  // namespace shell
