// The spelling kit on Hunspell, and its suggestion dialog.
#include <hunspell/hunspell.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/kernel/codepage.h"
#include "platform/spell/spellmst.h"
#include "platform/user/user.h"

namespace win {
namespace {

// Checks words with Hunspell and lets the user choose a replacement in a modal dialog.
// SPELLMASTERINIT must succeed first, since it opens the dictionary and notes its encoding; until
// then checks return 0 and suggestion lists are empty. Words are converted to the dictionary's
// encoding on the way in and back on the way out. SUGGESTWORD gathers suggestions, runs the dialog
// on a Question held on its stack, and copies the answer into the kit's one shared buffer. An
// empty answer tells the caller to stop the check, so ignoring a word returns the word itself.
struct Kit {
  Hunhandle* handle = nullptr;
  bool utf8 = false;  // the dictionary's own encoding
  char buffer[256] = {};
};

Kit& TheKit() {
  // Kept for the life of the process: the kit is never closed.
  static Kit* kit = new Kit;
  return *kit;
}

// Words go to Hunspell in the dictionary's encoding.
std::string ToDictionary(const Kit& kit, LPCSTR word) {
  return kit.utf8 ? AnsiToUtf8(word) : std::string(word);
}
std::string FromDictionary(const Kit& kit, const char* word) {
  return kit.utf8 ? Utf8ToAnsi(word) : std::string(word);
}

// The dialog as resource text. Its control numbers must agree with the IDC_SPELL_ constants that
// SuggestProc uses.
const char kDialog[] = R"(DIALOG 20, 20, 200, 104
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Spelling"
FONT 8, "Helv"
BEGIN
  LTEXT "Not in dictionary:", -1, 6, 6, 64, 10
  LTEXT "", 101, 72, 6, 120, 10
  LTEXT "Change &to:", -1, 6, 22, 44, 10
  EDITTEXT 102, 52, 20, 96, 12, ES_AUTOHSCROLL | WS_TABSTOP
  LTEXT "Suggestio&ns:", -1, 6, 38, 60, 10
  LISTBOX 103, 6, 48, 142, 50, LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP
  DEFPUSHBUTTON "&Replace", 1, 154, 20, 40, 14, WS_TABSTOP
  PUSHBUTTON "&Ignore", 104, 154, 38, 40, 14, WS_TABSTOP
  PUSHBUTTON "&Stop", 2, 154, 56, 40, 14, WS_TABSTOP
END
)";

// Lives on SUGGESTWORD's stack while the modal dialog runs. The dialog procedure reads the word
// and suggestions and leaves its result in the answer.
struct Question {
  std::string word;
  std::vector<std::string> suggestions;
  std::string answer;
};

BOOL SuggestProc(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      auto* question = static_cast<Question*>(LParamToPtr(lParam));
      // The question is found again through the dialog's user data.
      SetWindowLong(dlg, DWL_USER, lParam);
      SetDlgItemText(dlg, IDC_SPELL_WORD, question->word.c_str());
      for (const auto& s : question->suggestions)
        SendDlgItemMessage(dlg, IDC_SPELL_SUGGESTIONS, LB_ADDSTRING, 0, PtrToLParam(s.c_str()));
      // The edit field starts with the best guess, or with the word itself when there are no
      // suggestions.
      const std::string& first =
          question->suggestions.empty() ? question->word : question->suggestions.front();
      if (!question->suggestions.empty())
        SendDlgItemMessage(dlg, IDC_SPELL_SUGGESTIONS, LB_SETCURSEL, 0, 0);
      SetDlgItemText(dlg, IDC_SPELL_CHANGETO, first.c_str());
      return TRUE;
    }
    case WM_COMMAND: {
      auto* question = static_cast<Question*>(LParamToPtr(GetWindowLong(dlg, DWL_USER)));
      // A command arriving before WM_INITDIALOG has stored the pointer finds none and is left
      // unhandled.
      if (!question) return FALSE;
      // Commands are packed the 16-bit way: wParam is the control's number and the high word of
      // lParam the notification code.
      WORD code = HIWORD(static_cast<DWORD>(lParam));
      switch (wParam) {
        case IDC_SPELL_SUGGESTIONS: {
          if (code != LBN_SELCHANGE && code != LBN_DBLCLK) return FALSE;
          LRESULT sel = SendDlgItemMessage(dlg, IDC_SPELL_SUGGESTIONS, LB_GETCURSEL, 0, 0);
          // With nothing selected the list box answers a negative number, which must not reach the
          // index.
          if (sel >= 0 && static_cast<size_t>(sel) < question->suggestions.size())
            SetDlgItemText(dlg, IDC_SPELL_CHANGETO,
                           question->suggestions[static_cast<size_t>(sel)].c_str());
          // Posted as a press of Replace, so a double-click ends the dialog by the same path as
          // the button, after the field has been filled.
          if (code == LBN_DBLCLK) PostMessage(dlg, WM_COMMAND, IDC_SPELL_REPLACE, 0);
          return TRUE;
        }
        case IDC_SPELL_REPLACE: {
          char text[256];
          GetDlgItemText(dlg, IDC_SPELL_CHANGETO, text, sizeof text);
          // An emptied field replaces nothing: an empty answer would stop
          // the whole check.
          question->answer = text[0] ? text : question->word;
          EndDialog(dlg, IDOK);
          return TRUE;
        }
        case IDC_SPELL_IGNORE:
          question->answer = question->word;
          EndDialog(dlg, IDC_SPELL_IGNORE);
          return TRUE;
        case IDC_SPELL_STOP:
          // The empty answer is the stop signal.
          question->answer.clear();
          EndDialog(dlg, IDCANCEL);
          return TRUE;
        default: return FALSE;
      }
    }
    default: return FALSE;
  }
}

}  // namespace

namespace spell {

// DICPATH, when set and not empty, is used without a look at the disk. Otherwise the first
// directory holding en_US.dic wins. The final fallback may not exist either; SPELLMASTERINIT then
// reports the missing dictionary.
std::string DictionaryBase() {
  if (const char* dir = std::getenv("DICPATH"); dir && *dir)
    return (std::filesystem::path(dir) / "en_US").string();
  for (const char* dir : {"/usr/share/hunspell", "/usr/share/myspell/dicts", "/usr/share/myspell"}) {
    std::string base = (std::filesystem::path(dir) / "en_US").string();
    std::error_code ec;
    if (std::filesystem::exists(base + ".dic", ec)) return base;
  }
  return "/usr/share/hunspell/en_US";
}

// Returns an empty list when the kit is not ready or the word is null or empty.
std::vector<std::string> Suggestions(LPCSTR word) {
  Kit& kit = TheKit();
  std::vector<std::string> out;
  if (!kit.handle || !word || !*word) return out;
  char** list = nullptr;
  std::string w = ToDictionary(kit, word);
  int n = Hunspell_suggest(kit.handle, &list, w.c_str());
  for (int i = 0; i < n; ++i) {
    std::string s = FromDictionary(kit, list[i]);
    // A suggestion must fit the kit's buffer with its terminator, so the longest kept is 255
    // bytes; a longer one would come back cut.
    if (!s.empty() && s.size() < sizeof kit.buffer) out.push_back(s);
  }
  // Hunspell allocated the list and must free it; the strings were copied above.
  if (list) Hunspell_free_list(kit.handle, &list, n);
  return out;
}

}  // namespace spell

// Calling again once ready changes nothing. After a failure no handle is kept, so a later call
// tries afresh.
int16_t SPELLMASTERINIT() {
  Kit& kit = TheKit();
  if (kit.handle) return SPELL_READY;
  std::string base = spell::DictionaryBase();
  std::error_code ec;
  if (!std::filesystem::exists(base + ".aff", ec) || !std::filesystem::exists(base + ".dic", ec))
    return SPELL_ERR_NODICTIONARY;
  kit.handle = Hunspell_create((base + ".aff").c_str(), (base + ".dic").c_str());
  if (!kit.handle) return SPELL_ERR_NODICTIONARY;
  const char* encoding = Hunspell_get_dic_encoding(kit.handle);
  // For any other encoding, words pass through unconverted.
  kit.utf8 = encoding && (std::strcmp(encoding, "UTF-8") == 0 || std::strcmp(encoding, "utf-8") == 0);
  return SPELL_READY;
}

// Returns 1 for a correct word and 0 for a wrong one, but also 0 when the kit is not ready or the
// word is null. An empty word counts as correct.
BYTE SPELLCHECK(LPCSTR word) {
  Kit& kit = TheKit();
  if (!kit.handle || !word) return 0;
  if (!*word) return 1;
  std::string w = ToDictionary(kit, word);
  return Hunspell_spell(kit.handle, w.c_str()) ? 1 : 0;
}

// The result points into the shared buffer, so the next call overwrites it; copy it to keep it.
LPCSTR SUGGESTWORD(LPCSTR word) {
  Kit& kit = TheKit();
  kit.buffer[0] = '\0';
  if (!word) return kit.buffer;
  Question question;
  // Cut to 255 bytes, so that the word itself can be returned whole as the answer.
  question.word.assign(word, strnlen(word, sizeof kit.buffer - 1));
  question.suggestions = spell::Suggestions(question.word.c_str());
  // The dialog call takes its template as a global memory handle, so the text is copied there with
  // its final zero.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof kDialog);
  if (!block) return kit.buffer;
  if (char* p = static_cast<char*>(GlobalLock(block))) {
    std::memcpy(p, kDialog, sizeof kDialog);
    GlobalUnlock(block);
  }
  int result = DialogBoxIndirectParam(0, block, GetActiveWindow(), SuggestProc,
                                      PtrToLParam(&question));
  // The dialog is modal, so the template is no longer needed once the call returns.
  GlobalFree(block);
  // A dialog that could not run stops the check rather than changing text.
  if (result == -1) question.answer.clear();
  size_t n = std::min(question.answer.size(), sizeof kit.buffer - 1);
  std::memcpy(kit.buffer, question.answer.data(), n);
  kit.buffer[n] = '\0';
  return kit.buffer;
}

}  // namespace win
