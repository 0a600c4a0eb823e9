// Spell checking of object texts and glossary definitions through the
// spelling kit (platform/spell): texts are cut into words (runs of the ASCII
// letters), each word is asked of the kit, the object of a questioned word
// is shown, and the user's replacements go back into the texts.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace store {
struct ModifierRecord;
}

namespace shell {

// Modes of SpellCheck.
constexpr int16_t kSpellObjectTexts = 0;
constexpr int16_t kSpellGlossary = 1;

// The Edit menu's Check Spelling commands.
constexpr uint16_t kCommandCheckSelection = 10752;  // texts, the selection
constexpr uint16_t kCommandCheckPage = 10753;       // texts, the current page
constexpr uint16_t kCommandCheckModel = 10754;      // texts, every page below 10000
constexpr uint16_t kCommandCheckGlossary = 10758;   // glossary definitions, the model

// The status line's text when a run replaced nothing and was not stopped.
constexpr uint16_t kStringAllSpelledCorrectly = 64290;
constexpr uint16_t kStringSpellKitFailed = 64289;

// The kit takes words of at most this many characters; a longer word is
// left as it is rather than checked in a cut form.
constexpr int32_t kLongestSpellWord = 255;

// Checks the texts (mode 0) or the glossary definitions (mode 1) of the
// objects of the scope (0 the selection or current object, 1 the current
// page, 2 every page numbered below 10000); with scope 0 in a text edit with
// a non-empty selection, only the selected characters. Returns the cursor
// mode it found, which it restores.
int16_t SpellCheck(int16_t mode, int16_t scope);
// Runs one of the four commands; 0 for any other command.
int16_t SpellCheckCommand(uint16_t command);

// 1 when the kit is ready (initialised now if it was not); 0 after the
// error box when it cannot be.
int16_t EnsureSpellKit();
// A new text (free with store::FreeFar) with the user's replacements, or
// null when nothing was replaced. With an object, the object is shown
// before its first questioned word.
char* SpellCheckText(const char* text, store::ObjectId object);
// Checks the selected characters of the text in edit.
void SpellCheckSelectedText();
// The scope walk's callback: the object's text or glossary definition
// checked by the mode behind `mode`.
int16_t SpellCheckObject(store::ObjectId object, void* mode);
// 1 when the object's text is spell checked (by its method code, or a
// region of id 105).
int16_t IsSpellCheckedObject(store::ObjectId object);
// The key filter of a run: keys reaching a page window are consumed; the
// key whose data's high word is 53 cancels the rest of the run.
int16_t SpellKeyFilter(store::ModifierRecord* modifiers, int16_t keyDataHigh, int16_t character);

}  // namespace shell
