// The spelling kit: the three calls the program makes of it, on Hunspell
// with the system's en_US dictionary.
//
//   SPELLMASTERINIT()  -1 when the kit is ready; 0 or more is an error code
//                      (SPELL_ERR_NODICTIONARY: no dictionary was found).
//   SPELLCHECK(word)   nonzero when the word is correct.
//   SUGGESTWORD(word)  runs the kit's own modal dialog (the word, its
//                      suggestions, Replace, Ignore and Stop) and returns
//                      the word chosen, the word itself for Ignore, "" for
//                      Stop. The text lives in the kit's own buffer until
//                      the next call.
//
// Words and replacements are Windows-1252 bytes. The dialog is an ordinary
// modal dialog with the caption "Spelling": headless it is answered like
// any other (AnswerDialogByCaption).
#pragma once

#include <string>
#include <vector>

#include "platform/win_types.h"

namespace win {

int16_t SPELLMASTERINIT();
BYTE SPELLCHECK(LPCSTR word);
LPCSTR SUGGESTWORD(LPCSTR word);

// Error codes of SPELLMASTERINIT.
constexpr int16_t SPELL_READY = -1;
constexpr int16_t SPELL_ERR_NODICTIONARY = 1;

// The suggestion dialog: its caption and control ids, for answers.
inline constexpr const char kSpellDialogCaption[] = "Spelling";
constexpr int IDC_SPELL_WORD = 101;         // static: the word in question
constexpr int IDC_SPELL_CHANGETO = 102;     // edit: the replacement
constexpr int IDC_SPELL_SUGGESTIONS = 103;  // list box: Hunspell's suggestions
constexpr int IDC_SPELL_REPLACE = 1;        // IDOK
constexpr int IDC_SPELL_IGNORE = 104;
constexpr int IDC_SPELL_STOP = 2;           // IDCANCEL

// The word's suggestions (Windows-1252), best first; empty when the kit
// is not ready.
namespace spell {
std::vector<std::string> Suggestions(LPCSTR word);
// Where the dictionary is looked for (the path without ".dic"/".aff"):
// $DICPATH/en_US when DICPATH is set, else the system's.
std::string DictionaryBase();
}  // namespace spell

}  // namespace win
