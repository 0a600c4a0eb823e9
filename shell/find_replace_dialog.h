// The Find and Replace dialog (673): the find text, the replace text, the
// action and the scope of a search, kept by the caller from one use to the
// next.
#pragma once

#include <cstdint>

namespace shell {

constexpr uint16_t kFindReplaceDialogId = 673;
// The buffers take 128 characters; at most 127 come back.
constexpr int kFindTextSize = 128;

// Shows the dialog with the texts and the scope (1 Object to 5 Hypertext)
// proposed. Find, Replace and Replace All store both texts, the action (1,
// 2 or 3) and the scope chosen (unchanged when none is) and give 1; Cancel
// gives 0 and changes nothing.
int16_t PromptFindReplace(char* text, char* replace, int16_t* action, int16_t* scope);

}  // namespace shell
