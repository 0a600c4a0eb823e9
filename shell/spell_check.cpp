#include "shell/spell_check.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/object_utilities.h"
#include "engine/rendering.h"
#include "engine/selection.h"
#include "engine/selection_state.h"
#include "engine/text_block.h"
#include "idef0/idef0.h"
#include "method/method_codes.h"
#include "method/method_utilities.h"
#include "method/object_hooks.h"
#include "platform/spell/spellmst.h"
#include "shell/page_window.h"
#include "shell/status_line.h"
#include "shell/string_loader.h"
#include "store/engine_interface_services.h"
#include "store/hook_table.h"
#include "store/memory_blocks.h"
#include "store/object_table.h"
#include "store/undo.h"

namespace shell {

namespace {

constexpr int16_t kCursorWait = 4;
constexpr int16_t kCancelKey = 53;
constexpr int32_t kCheckedRegionId = 105;
constexpr uint16_t kAllKinds = 15;

// The state of the checking, kept as the kit's callers keep it: ready once
// for the life of the program, the rest for one run.
int16_t g_kitReady = 0;
int16_t g_replaced = 0;
int16_t g_stopped = 0;
int16_t g_cancelled = 0;

bool IsAsciiLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// A far copy of the bytes, zero-terminated; null when memory ran short.
char* FarCopy(const std::string& text) {
  auto* copy = static_cast<char*>(store::AllocFar(static_cast<uint32_t>(text.size()) + 1));
  if (copy == nullptr) return nullptr;
  std::memcpy(copy, text.data(), text.size());
  copy[text.size()] = 0;
  return copy;
}

// Replaces the object's whole text as an undoable change, redrawn, and
// carries it along the object's text links.
void SetCheckedText(store::ObjectId object, const char* text) {
  store::RecordUndoSnapshot(object, store::kSnapshotFieldsChanged);
  if (engine::ReplaceObjectText(object, text)) engine::InvalidateObject(object);
  method::PropagateObjectText(object);
}

// Brings the object of a questioned word before the user.
void ShowQuestionedObject(store::ObjectId object) {
  if (store::ObjectId page = method::GetObjectPage(object)) engine::MakePageCurrent(page, 1);
  engine::SetCurrentObject(object, 0);
  engine::ScrollObjectIntoView(object);
}

}  // namespace

int16_t EnsureSpellKit() {
  if (g_kitReady) return 1;
  if (win::SPELLMASTERINIT() < 0) {
    g_kitReady = 1;
    return 1;
  }
  api::ShowErrorBox(LoadResString(kStringSpellKitFailed).c_str());
  return 0;
}

char* SpellCheckText(const char* text, store::ObjectId object) {
  if (text == nullptr || *text == 0) return nullptr;
  const size_t length = std::strlen(text);
  std::string result;
  result.reserve(length);
  bool replacedHere = false;
  size_t at = 0;
  while (at < length) {
    const auto c = static_cast<unsigned char>(text[at]);
    if (!IsAsciiLetter(c)) {
      result.push_back(text[at++]);
      continue;
    }
    size_t end = at;
    while (end < length && IsAsciiLetter(static_cast<unsigned char>(text[end]))) ++end;
    const std::string word(text + at, end - at);
    // The kit keeps only the first 255 characters of a word: a longer one
    // would come back cut and lose its tail, so it is left as written.
    if (static_cast<int32_t>(word.size()) > kLongestSpellWord || win::SPELLCHECK(word.c_str())) {
      result += word;
      at = end;
      continue;
    }
    if (!replacedHere && object != 0) ShowQuestionedObject(object);
    const char* answer = win::SUGGESTWORD(word.c_str());
    if (answer == nullptr || *answer == 0) {
      // The user stopped: the rest of the text stays as it is.
      result.append(text + at, length - at);
      g_stopped = 1;
      break;
    }
    // The kit answers Ignore with the word itself: that is no replacement.
    if (word != answer) {
      result += answer;
      replacedHere = true;
      g_replaced = 1;
    } else {
      result += word;
    }
    at = end;
  }
  return replacedHere ? FarCopy(result) : nullptr;
}

void SpellCheckSelectedText() {
  const store::ObjectId object = engine::GetCurrentObject();
  const store::BlockHandle block = engine::GetTextBlock(object);
  char* text = engine::GetTextCopy(object);
  if (text == nullptr) return;
  const std::string whole(text);
  store::FreeFar(text);
  const size_t start = static_cast<size_t>(
      std::max<int16_t>(0, engine::GetTextBlockField(block, engine::TextBlockField::SelStart)));
  const size_t end = std::min(whole.size(), static_cast<size_t>(std::max<int16_t>(
                                                 0, engine::GetTextBlockField(block, engine::TextBlockField::SelEnd))));
  if (start >= end) return;
  char* checked = SpellCheckText(whole.substr(start, end - start).c_str(), object);
  if (checked == nullptr) return;
  const std::string joined = whole.substr(0, start) + checked + whole.substr(end);
  store::FreeFar(checked);
  SetCheckedText(object, joined.c_str());
}

// Texts of nodes carrying the port code are checked too, though the method
// layer gives that code to port regions only.
constexpr int32_t kCheckedPortCode = 102;

int16_t IsSpellCheckedObject(store::ObjectId object) {
  if (store::IsRegion(object))
    return store::GetObjectField(object, store::ObjectField::ObjectCode) == kCheckedRegionId ? 1 : 0;
  if (!store::IsNode(object)) return 0;
  switch (method::GetMethodObjectCode(object)) {
    case method::kCodeActivityBox:
    case kCheckedPortCode:
    case method::kCodeEntityBox:
    case method::kCodeEntityBoxSecond:
    case method::kCodeRelationshipMarker:
    case method::kCodeDiscriminatorMarker:
      return 1;
    case method::kCodeLabelNode:
      // A label that stands for another object shows that object's name.
      return method::ReadRepId(object) == 0 ? 1 : 0;
    default:
      return 0;
  }
}

int16_t SpellCheckObject(store::ObjectId object, void* context) {
  if (g_cancelled || g_stopped || !IsSpellCheckedObject(object)) return 1;
  const int16_t mode = *static_cast<const int16_t*>(context);
  uint32_t entry = 0;
  char* text = nullptr;
  if (mode == kSpellObjectTexts) {
    text = engine::GetTextCopy(object);
  } else {
    entry = idef0::GetObjectGlossaryId(object);
    if (entry != 0) text = idef0::GetGlossaryEntryDefinition(entry);
  }
  if (text == nullptr) return 1;
  if (char* checked = SpellCheckText(text, object)) {
    if (mode == kSpellObjectTexts)
      SetCheckedText(object, checked);
    else
      idef0::SetGlossaryEntryDefinition(entry, checked);
    store::FreeFar(checked);
  }
  store::FreeFar(text);
  return 1;
}

int16_t SpellKeyFilter(store::ModifierRecord*, int16_t keyDataHigh, int16_t) {
  g_cancelled = keyDataHigh == kCancelKey ? 1 : 0;
  return 1;
}

int16_t SpellCheck(int16_t mode, int16_t scope) {
  const int16_t previous = GetCursorMode();
  SetToolCursor(kCursorWait);
  if (EnsureSpellKit()) {
    g_replaced = 0;
    g_stopped = 0;
    g_cancelled = 0;
    store::SetFilterKeyHook(SpellKeyFilter);
    const store::ObjectId current = engine::GetCurrentObject();
    const store::BlockHandle block = engine::GetTextBlock(current);
    const bool selectedText =
        scope == method::kScopeSelection && engine::IsTextMode() && block != 0 &&
        engine::GetTextBlockField(block, engine::TextBlockField::SelStart) <
            engine::GetTextBlockField(block, engine::TextBlockField::SelEnd);
    if (selectedText) {
      SpellCheckSelectedText();
    } else {
      int16_t walkMode = mode;
      method::ForEachObjectInScope(scope, kAllKinds, 0, SpellCheckObject, &walkMode);
    }
    if (!g_replaced && !g_stopped) ShowStatusString(LoadResString(kStringAllSpelledCorrectly).c_str());
    store::SetFilterKeyHook(nullptr);
  }
  SetToolCursor(previous);
  return previous;
}

int16_t SpellCheckCommand(uint16_t command) {
  switch (command) {
    case kCommandCheckSelection: SpellCheck(kSpellObjectTexts, method::kScopeSelection); return 1;
    case kCommandCheckPage: SpellCheck(kSpellObjectTexts, method::kScopePage); return 1;
    case kCommandCheckModel: SpellCheck(kSpellObjectTexts, method::kScopeModel); return 1;
    case kCommandCheckGlossary: SpellCheck(kSpellGlossary, method::kScopeModel); return 1;
    default: return 0;
  }
}

}  // namespace shell
