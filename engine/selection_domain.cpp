#include "engine/selection_domain.h"

namespace engine {
namespace {
store::ObjectId g_currentPage = 0;
int16_t g_selectionDomain = kDefaultSelectionDomain;
}  // namespace

store::ObjectId GetCurrentMarkPage() { return g_currentPage; }
void SetCurrentMarkPage(store::ObjectId page) { g_currentPage = page; }
int16_t GetSelectionDomainBits() { return g_selectionDomain; }
void SetSelectionDomainBits(int16_t bits) { g_selectionDomain = bits; }

}  // namespace engine
