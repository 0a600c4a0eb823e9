/*
 * Supplies the values of the named variables in a page's frame. ResolveMethodVariable turns a name
 * into an id by comparing string resources, fetches the value for the page and writes it over the
 * name in the caller's buffer. A context shown as a picture yields only a code there;
 * DrawMethodVariablePicture paints it. UpdatePageVariableFields serves the other direction,
 * refreshing what depends on a variable. Value texts are separate copies, released with
 * FreeFarBuffer.
 */
#include "idef0/frame_variables.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/text_variables.h"
#include "idef0/page_attributes.h"
#include "idef0/page_hierarchy.h"
#include "idef0/page_setup.h"
#include "method/method_utilities.h"
#include "method/node_labels.h"
#include "method/notation_symbols.h"
#include "shell/method_services.h"
#include "store/engine_interface.h"

namespace idef0 {

namespace {

constexpr uint16_t kTopText = 64016;
constexpr uint16_t kNoneText = 64291;
// Picture drawing compares with this fixed text, while VariableIdFromName compares with the string
// resources.
constexpr char kContextName[] = "context";

bool SameName(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) return false;
  // Both texts must end together, so "page" does not match "pages".
  return *a == *b;
}

const char* NameOf(int16_t id) { return api::GetStringResource(static_cast<uint16_t>(kVariableNameBase + id)); }

char* Text(const std::string& text) { return method::DuplicateString(text.c_str()); }

// The context: Top on the model's top page, the parent diagram in
// miniature on a child page, None on any other page.
int16_t ContextValue(ObjectId page, char** text) {
  if (method::GetPageNodeLabel(page) == "A-0") {
    *text = Text(std::string("\r") + api::GetStringResource(kTopText));
    return kValueText;
  }
  // The picture case still returns an empty text, because ResolveMethodVariable treats a null text
  // as no value and would lose the picture code.
  if (api::GetPageParentNode(page)) {
    *text = method::NewEmptyString();
    return kValuePicture;
  }
  *text = Text(std::string("\r") + api::GetStringResource(kNoneText));
  return kValueText;
}

}  // namespace

// Ignores letter case; 0 means no such variable.
int16_t VariableIdFromName(const char* name) {
  if (name == nullptr) return 0;
  for (int16_t id = kFirstVariable; id < kFirstVariable + kVariableCount; ++id) {
    const char* own = NameOf(id);
    if (own && own[0] && SameName(own, name)) return id;
  }
  return 0;
}

char* CopyVariableName(int16_t id) {
  if (id < kFirstVariable || id >= kFirstVariable + kVariableCount) return nullptr;
  return method::DuplicateString(NameOf(id));
}

// A resource reading "title" gives "<title>". The caller owns the copy.
char* MakeVariableTag(uint16_t stringId) {
  std::string tag = "<";
  tag += api::GetStringResource(stringId);
  tag += ">";
  return Text(tag);
}

int16_t VariableValue(ObjectId page, int16_t id, char** text) {
  *text = nullptr;
  switch (id) {
    case kVariableContext:
      return ContextValue(page, text);
    case kVariableNode: {
      std::string label;
      GetDisplayNodeLabel(page, &label);
      *text = Text(label);
      break;
    }
    case kVariableTitle: *text = CopyPageTitle(page); break;
    case kVariablePage: *text = CopyPageNumberText(page); break;
    case kVariableModDate: *text = CopyTodayText(); break;
    case kVariableModTime: {
      char now[64] = {};
      api::FormatCurrentTime(0, now, sizeof now);
      *text = Text(now);
      break;
    }
    case kVariableAuthor: *text = GetPageAuthor(page); break;
    case kVariableProject: *text = GetPageProject(page); break;
    case kVariableCNumber: *text = GetPageCNumber(page); break;
    case kVariableUsedAt: *text = GetPageUsedAt(page); break;
    // The page status counts from 0 in the same order as these ids, so the id two above
    // kVariableWorking shows "x" only for status 2.
    case kVariableWorking:
    case kVariableDraft:
    case kVariableRecommended:
    case kVariablePublication:
      *text = Text(GetPageStatus(page) == id - kVariableWorking ? "x" : "");
      break;
    case kVariableFirstReader:
    case kVariableFirstReader + 1:
    case kVariableFirstReader + 2:
      *text = GetPageReader(page, static_cast<int16_t>(id - kVariableFirstReader));
      break;
    case kVariableRevision: *text = GetPageRevision(page); break;
    default:
      // time, date, crdate, crtime and work are the engine's or mark the
      // drawing area; they have no value here.
      return kValueNotProvided;
  }
  // A getter that returned null counts as no value, while an empty text is a value.
  return *text ? kValueText : kValueNotProvided;
}

int16_t ResolveMethodVariable(ObjectId page, char* buffer, const store::Rect*) {
  if (buffer == nullptr) return kValueNotProvided;
  // The buffer is both input and output: the name is read here before the value or an empty text
  // overwrites it. It must hold kVariableValueSize bytes.
  const int16_t id = VariableIdFromName(buffer);
  char* text = nullptr;
  const int16_t code = id ? VariableValue(page, id, &text) : kValueNotProvided;
  if (code == kValueNotProvided || text == nullptr) {
    buffer[0] = 0;
    if (text) store::FreeFarBuffer(text);
    return kValueNotProvided;
  }
  // Titles and authors have no limit of their own, the engine's buffer has.
  const size_t n = strnlen(text, engine::kVariableValueSize - 1);
  std::memcpy(buffer, text, n);
  buffer[n] = 0;
  store::FreeFarBuffer(text);
  return code;
}

int16_t DrawMethodVariablePicture(ObjectId page, const char* name, const store::Rect* rect) {
  // 1 means nothing was drawn, 0 that the miniature was.
  if (name == nullptr || rect == nullptr || !SameName(name, kContextName)) return 1;
  // Halving after the conversion keeps half units: edges 10 and 21 give a centre of 15.5.
  const FixedCoord cx = api::IntToFixed(rect->left + rect->right) / 2;
  const FixedCoord cy = api::IntToFixed(rect->top + rect->bottom) / 2;
  const FixedCoord width = api::IntToFixed(rect->right - rect->left);
  const FixedCoord height = api::IntToFixed(rect->bottom - rect->top);
  method::DrawContextMiniature(page, cx, cy, width, height);
  return 0;
}

void UpdatePageVariableFields(ObjectId page, int16_t id) {
  if (api::QueryObjectKind(page) != store::ObjectKind::Page) return;
  // Node and title also affect the page's name, and these two and the page number the engine's
  // text variables; other ids rebuild just their own field.
  if (id == kVariableNode || id == kVariableTitle) RefreshPageNameFromParent(page);
  if (id == kVariableNode || id == kVariableTitle || id == kVariablePage) engine::RefreshPageTextVariables(page);
  char* name = CopyVariableName(id);
  if (name == nullptr) return;
  shell::RebuildPageVariable(page, name);
  store::FreeFarBuffer(name);
}

}  // namespace idef0
