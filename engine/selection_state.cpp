#include "engine/selection_state.h"

#include <algorithm>

namespace engine {

// The editing state until the selection commands exist: plain values,
// without the rules that keep the current object among the selection.
namespace {
constexpr int16_t kSelectionCapacity = 200;
store::ObjectId g_currentObject = 0;
store::ObjectId g_currentPage = 0;
store::ObjectId g_selection[kSelectionCapacity] = {};
int16_t g_selectionCount = 0;
}  // namespace

store::ObjectId GetCurrentObject() { return g_currentObject; }
store::ObjectId GetCurrentPage() { return g_currentPage; }

int16_t SetCurrentObject(store::ObjectId object, uint16_t) {
  g_currentObject = object;
  return 1;
}

store::ObjectId MakePageCurrent(store::ObjectId page, int16_t) {
  g_currentPage = page;
  return page;
}

int16_t GetSelectionCount() { return g_selectionCount; }

void ReplaceSelection(const store::ObjectId* list, int16_t count) {
  int16_t n = std::clamp<int16_t>(count, 0, kSelectionCapacity);
  std::copy(list, list + n, g_selection);
  g_selectionCount = n;
}

}  // namespace engine
