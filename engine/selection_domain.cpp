#include "engine/selection_domain.h"

#include "engine/selection_state.h"

namespace engine {
namespace {
int16_t g_selectionDomain = kDefaultSelectionDomain;
}  // namespace

// The mark page is the editing state's current page, read and stored
// without the side effects of making a page current.
store::ObjectId GetCurrentMarkPage() { return GetCurrentPage(); }
void SetCurrentMarkPage(store::ObjectId page) { MakePageCurrent(page, -1); }
int16_t GetSelectionDomainBits() { return g_selectionDomain; }
void SetSelectionDomainBits(int16_t bits) { g_selectionDomain = bits; }

}  // namespace engine
