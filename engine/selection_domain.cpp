#include "engine/selection_domain.h"

#include "engine/selection_state.h"
#include "shell/settings_values.h"

namespace engine {

// The mark page is the editing state's current page, read and stored
// without the side effects of making a page current.
store::ObjectId GetCurrentMarkPage() { return GetCurrentPage(); }
void SetCurrentMarkPage(store::ObjectId page) { MakePageCurrent(page, -1); }
// The domain is the User Settings' SelDomain itself, so that the value read
// from the settings file is the one in force and the one saved again.
int16_t GetSelectionDomainBits() { return shell::GetUserSettings().SelDomain; }
void SetSelectionDomainBits(int16_t bits) { shell::GetUserSettings().SelDomain = bits; }

}  // namespace engine
