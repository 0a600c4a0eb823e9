/*
 * Turns the bracketed texts of a master page into per-page copies that show a value.
 * MakeVariableCopy drives the work: ResolveVariableText strips the brackets, maps the name to an
 * index and gets the value from BuiltInValue or from the resolver hook, and CreateVariableCopy
 * clones the master node into the page's region list and sets that value. Each copy stores its
 * master's id, index and type in its own fields, and the lookups and refreshes work from these
 * alone. Refreshing means deleting a copy and making it again. The two hooks are shared state, and
 * without them other names get an empty value and pictures are not drawn.
 */
#include "engine/text_variables.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/date_time_text.h"
#include "engine/object_copy.h"
#include "engine/object_deletion.h"
#include "engine/object_utilities.h"
#include "engine/rendering.h"
#include "engine/text_block.h"
#include "shell/diagram_changed.h"
#include "shell/page_attributes.h"
#include "shell/page_window.h"
#include "shell/settings_values.h"
#include "shell/string_loader.h"
#include "store/document_files.h"
#include "store/geometry.h"
#include "store/memory_blocks.h"
#include "store/object_table.h"
#include "store/object_tree.h"

namespace engine {

using store::ObjectField;
using store::ObjectId;

namespace {

constexpr uint8_t kLeftGuillemet = 0xAB;
constexpr uint8_t kRightGuillemet = 0xBB;
constexpr uint16_t kFirstNameString = 2000;
// Thirteen names serve nine variables: the four strings after the first nine are second names for
// indexes 0 to 3.
constexpr int kNameStrings = 13;
constexpr int kBuiltInVariables = 9;
constexpr int kLongestValue = kVariableValueSize - 1;

ResolveTextVariableFn g_resolve = nullptr;
DrawVariablePictureFn g_drawPicture = nullptr;

// Copies live in memory only: making, rebuilding or deleting them leaves
// the document as saved, so the changed flag is kept as it was.
class KeepDiagramChanged {
 public:
  KeepDiagramChanged() : was_(shell::GetDiagramChanged()) {}
  // Guards may nest, as when ReplaceVariableCopy calls CreateVariableCopy: the inner one puts back
  // what it found and the outer one then restores the state before the whole operation.
  ~KeepDiagramChanged() { shell::SetDiagramChanged(was_); }
  KeepDiagramChanged(const KeepDiagramChanged&) = delete;
  KeepDiagramChanged& operator=(const KeepDiagramChanged&) = delete;

 private:
  int16_t was_;
};

int16_t Field16(ObjectId object, ObjectField field) { return static_cast<int16_t>(store::GetObjectField(object, field)); }
ObjectId IdField(ObjectId object, ObjectField field) { return static_cast<ObjectId>(store::GetObjectField(object, field)); }

uint8_t FoldAsciiCase(uint8_t c) { return c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 'a' + 'A') : c; }

// Names match with the case of A to Z ignored and nothing else folded.
bool SameName(const char* a, const char* b) {
  // A null name matches nothing, not even another null, so callers can pass the result of a failed
  // lookup.
  if (a == nullptr || b == nullptr) return false;
  for (; *a && *b; ++a, ++b)
    if (FoldAsciiCase(static_cast<uint8_t>(*a)) != FoldAsciiCase(static_cast<uint8_t>(*b))) return false;
  // The loop ends when either string does, so this is true only if both ended together: "Date"
  // against "Dates" compares the terminator with 's' and fails.
  return *a == *b;
}

// The text block's first and last characters.
bool TextEnds(ObjectId object, uint8_t* first, uint8_t* last) {
  const int16_t length = ObjectTextLength(object);
  const store::BlockHandle buffer = GetObjectTextBuffer(object);
  const auto* text = buffer ? static_cast<const uint8_t*>(store::GetHandleData(buffer)) : nullptr;
  // A single character would count as both the opening and the closing mark, so two are required.
  // On failure the outputs keep the caller's values.
  if (text == nullptr || length < 2) return false;
  *first = text[0];
  *last = text[length - 1];
  return true;
}

// Returns a snapshot of the list rather than walking it live, because callers delete copies and
// insert new ones while they loop. A freshly made replacement is therefore not visited in the same
// pass.
std::vector<ObjectId> CopiesOf(ObjectId page) {
  std::vector<ObjectId> out;
  const ObjectId head = store::IsPage(page) ? store::GetRegionHeader(page) : 0;
  // No list can hold more objects than the table, so this bound ends the walk even if damaged
  // sibling links form a ring.
  uint32_t steps = store::GetObjectTableCapacity();
  for (ObjectId c = head ? store::GetFirstChild(head) : 0; c != 0 && steps-- > 0; c = store::GetNextSibling(c))
    out.push_back(c);
  return out;
}

// The pages of the open windows that are not master pages.
std::vector<ObjectId> OpenPlainPages() {
  std::vector<ObjectId> pages;
  shell::EnumPageWindows(
      [](win::HWND window, void* data) -> int16_t {
        const ObjectId page = shell::GetPageWindowPage(window);
        if (page && store::IsValidObject(page) && !IsMasterPage(page))
          static_cast<std::vector<ObjectId>*>(data)->push_back(page);
        return 1;
      },
      &pages);
  return pages;
}

void DeleteCopy(ObjectId copy) {
  // Invalidated while the object still exists, since its area can't be found from the id once the
  // tree is deleted.
  InvalidateObject(copy);
  DeleteObjectTree(copy);
}

void InvalidatePage(ObjectId page) {
  if (win::HWND window = shell::FindPageWindow(page)) shell::InvalidatePageWindow(window, nullptr);
}

// A page's time stamp (calendar seconds) as day, month, year and time of day.
bool StampToCalendar(int32_t seconds, int* year, int* month, int* day, int* hour, int* minute) {
  if (seconds < 0) return false;
  const int64_t days = seconds / 86400;
  const int64_t rest = seconds % 86400;
  // Civil date from days since 1 January 1970 (eras of 400 years).
  const int64_t z = days + 719468;
  // The shifted count starts on 1 March, so a leap day is the last day of its year. For 29
  // February 2000, day 11016, z is 730484, era 4, dayOfEra 146096, yearOfEra 399 and dayOfYear
  // 365.
  const int64_t era = z / 146097;
  const int64_t dayOfEra = z - era * 146097;
  const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  // Months count from March as 0, so 10 and 11 are January and February of the next calendar year.
  // Day 365 gives mp 11, hence day 29, month 2, and year 1999 plus 1.
  const int64_t mp = (5 * dayOfYear + 2) / 153;
  *day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
  *month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  *year = static_cast<int>(yearOfEra + era * 400 + (*month <= 2 ? 1 : 0));
  *hour = static_cast<int>(rest / 3600);
  *minute = static_cast<int>(rest % 3600 / 60);
  return true;
}

void FormatStamp(int32_t seconds, bool date, char* out) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0;
  // A negative stamp leaves out untouched; ResolveVariableText passes a zeroed buffer, so the
  // variable then reads as empty.
  if (!StampToCalendar(seconds, &year, &month, &day, &hour, &minute)) return;
  char text[kDateTimeTextSize] = {};
  if (date)
    FormatNumericDate(text, day, month, year);
  else
    FormatTime(text, hour, minute, 0, 0);
  std::snprintf(out, kVariableValueSize, "%s", text);
}

// The value of a built-in variable on the page into out.
void BuiltInValue(ObjectId page, int16_t index, char* out) {
  char text[kDateTimeTextSize] = {};
  switch (index) {
    case 0:
      std::snprintf(out, kVariableValueSize, "%ld", static_cast<long>(Field16(page, ObjectField::PageNumber)));
      break;
    case 1: {
      char name[256] = {};
      int16_t number = 0;
      shell::GetPageNameAndNumber(page, name, &number);
      std::snprintf(out, kVariableValueSize, "%s", name);
      break;
    }
    case 2:
      FormatTodayDate(0, text);
      std::snprintf(out, kVariableValueSize, "%s", text);
      break;
    case 3:
      FormatClockTime(0, text);
      std::snprintf(out, kVariableValueSize, "%s", text);
      break;
    // Each stamp serves two indexes, and the comparison picks the half: 4 gives the date and 5 the
    // time. The creation stamp below is split the same way between 6 and 7.
    case 4:
    case 5:
      FormatStamp(store::GetObjectField(page, ObjectField::PageModified), index == 4, out);
      break;
    case 6:
    case 7:
      FormatStamp(store::GetObjectField(page, ObjectField::PageCreated), index == 6, out);
      break;
    case 8:
      // With no title the buffer stays as the caller prepared it, which is empty.
      if (const char* title = store::GetDocumentFileTitle()) std::snprintf(out, kVariableValueSize, "%s", title);
      break;
    default:
      break;
  }
}

}  // namespace

void SetTextVariableHooks(ResolveTextVariableFn resolve, DrawVariablePictureFn draw) {
  g_resolve = resolve;
  g_drawPicture = draw;
}
ResolveTextVariableFn GetResolveTextVariableHook() { return g_resolve; }
DrawVariablePictureFn GetDrawVariablePictureHook() { return g_drawPicture; }

// ---- Recognition and lookup ----

int16_t IsMasterPage(ObjectId page) {
  return page != 0 && store::IsValidObject(page) && store::IsPage(page) &&
                 Field16(page, ObjectField::PageNumber) >= kFirstMasterNumber
             ? 1
             : 0;
}

ObjectId GetMasterPage(ObjectId page) {
  if (!store::IsValidObject(page) || !store::IsPage(page)) return 0;
  const ObjectId master = IdField(page, ObjectField::MasterPage);
  if (master == 0) return 0;
  if (IsMasterPage(master)) return master;
  // Clearing the stale id here lets later calls stop at the zero test above.
  store::SetObjectField(page, ObjectField::MasterPage, 0);
  return 0;
}

int16_t IsVariableText(ObjectId object) {
  // Text on an ordinary page is never a variable, so a copy whose value happens to be bracketed is
  // not taken for one.
  if (!store::IsValidObject(object) || !IsMasterPage(store::GetPageOfObject(object))) return 0;
  uint8_t first = 0, last = 0;
  if (!TextEnds(object, &first, &last)) return 0;
  // The two marks are tested separately, so a mixed pair such as < with » is accepted too.
  return (first == '<' || first == kLeftGuillemet) && (last == '>' || last == kRightGuillemet) ? 1 : 0;
}

int16_t IsMasterNodeVariable(ObjectId object) {
  if (!store::IsValidObject(object) || store::GetObjectKind(object) != store::ObjectKind::Node) return 0;
  const ObjectId page = store::GetPageOfObject(object);
  return page && store::GetParent(object) == store::GetNodeHeader(page) && IsVariableText(object) ? 1 : 0;
}

char* GetVariableName(ObjectId object) {
  if (!IsVariableText(object)) return nullptr;
  char* text = GetTextCopy(object);
  if (text == nullptr) return nullptr;
  const size_t length = std::strlen(text);
  // The guard keeps length - 2 from wrapping round. For <Date>, length 6, four characters move
  // down over the opening mark and the terminator goes to position 4; the ranges overlap, hence
  // memmove. A bare <> yields an empty name, not null.
  if (length >= 2) {
    std::memmove(text, text + 1, length - 2);
    text[length - 2] = 0;
  }
  return text;
}

// String 2009 is i = 9 and gives 9 % 9 = 0, the same index as string 2000. A null or unknown name
// falls through to kVariableOther.
int16_t GetVariableIndex(const char* name) {
  for (int i = 0; i < kNameStrings; ++i)
    if (SameName(name, shell::LoadResString(static_cast<uint16_t>(kFirstNameString + i)).c_str()))
      return static_cast<int16_t>(i % kBuiltInVariables);
  return kVariableOther;
}

ObjectId FindVariableText(ObjectId page, const char* name) {
  if (!IsMasterPage(page) || name == nullptr) return 0;
  // A lambda passed as a plain function pointer can't capture, so the wanted name and the result
  // travel through this struct.
  struct Search {
    const char* name;
    ObjectId found;
  } search{name, 0};
  store::ForEachPageObject(
      page, store::kWalkNodes,
      [](ObjectId node, void* data) -> int16_t {
        auto* s = static_cast<Search*>(data);
        char* own = GetVariableName(node);
        const bool match = own != nullptr && SameName(own, s->name);
        store::FreeFar(own);
        if (!match) return 1;
        s->found = node;
        return 0;
      },
      &search);
  return search.found;
}

// Gives one copy even if several share the index, as all names left to the resolver do under
// kVariableOther; FindVariableCopyOf tells those apart by master.
ObjectId FindVariableCopyByIndex(ObjectId page, int16_t index) {
  for (ObjectId c : CopiesOf(page))
    if (Field16(c, ObjectField::ObjectCode) == index) return c;
  return 0;
}

ObjectId FindVariableCopyOf(ObjectId page, ObjectId master) {
  for (ObjectId c : CopiesOf(page))
    if (IdField(c, ObjectField::VariableId) == master) return c;
  return 0;
}

int16_t GetVariableCopyInfo(ObjectId copy, ObjectId* master, int16_t* index, int16_t* type) {
  const int16_t t = Field16(copy, ObjectField::VariableType);
  if (master) *master = IdField(copy, ObjectField::VariableId);
  if (index) *index = Field16(copy, ObjectField::ObjectCode);
  if (type) *type = t;
  return t;
}

int16_t IsPictureVariableCopy(ObjectId object) {
  if (!store::IsValidObject(object)) return 0;
  // The type first: it rules out nearly every object without the climb to
  // the page that every painted node would otherwise pay for.
  if (Field16(object, ObjectField::VariableType) != kVariablePicture) return 0;
  const ObjectId page = store::GetPageOfObject(object);
  const ObjectId regions = page ? store::GetRegionHeader(page) : 0;
  return regions != 0 && store::GetParent(object) == regions ? 1 : 0;
}

// ---- Resolution and copies ----

int16_t ResolveVariableText(ObjectId page, ObjectId master, char** value, int16_t* index, int16_t* type) {
  // Cleared before anything can fail, so a caller never sees a stale pointer. On success the
  // string is the caller's to release with FreeFar.
  if (value) *value = nullptr;
  char* name = GetVariableName(master);
  if (name == nullptr) return 0;
  const int16_t found = GetVariableIndex(name);
  int16_t kind = kVariableText;
  char buffer[kVariableValueSize] = {};
  // Without a resolver the name still counts as resolved: the type stays text and the value is
  // empty.
  if (found == kVariableOther) {
    if (g_resolve != nullptr) {
      // The hook gets at most what the buffer holds, and whatever it
      // leaves there is cut to the same length.
      std::snprintf(buffer, sizeof buffer, "%s", name);
      store::Rect rect{};
      store::GetObjectGeometryRect(master, &rect);
      kind = g_resolve(page, buffer, &rect);
      buffer[kLongestValue] = 0;
      if (kind == kVariableHidden) buffer[0] = 0;
    }
  } else {
    BuiltInValue(page, found, buffer);
  }
  store::FreeFar(name);
  if (index) *index = found;
  if (type) *type = kind;
  if (value) {
    *value = DuplicateText(buffer);
    if (*value == nullptr) return 0;
  }
  return 1;
}

ObjectId MakeVariableCopy(ObjectId master, ObjectId page) {
  const ObjectId masterPage = GetMasterPage(page);
  // Only variables of the page's own master page are accepted. RecreateMasterObjectCopies relies
  // on this when it offers one master object to every open plain page.
  if (masterPage == 0 || store::GetPageOfObject(master) != masterPage) return 0;
  char* value = nullptr;
  int16_t index = 0, type = 0;
  if (!ResolveVariableText(page, master, &value, &index, &type)) return 0;
  // A hidden variable gets no copy, so 0 can mean hidden as well as failed. As the refreshes walk
  // existing copies, they can't bring it back later; it takes a call that starts from the master
  // object.
  const ObjectId copy = type == kVariableHidden ? 0 : CreateVariableCopy(page, master, value, index, type);
  store::FreeFar(value);
  return copy;
}

ObjectId CreateVariableCopy(ObjectId page, ObjectId master, const char* value, int16_t index, int16_t type) {
  const ObjectId regions = store::IsPage(page) ? store::GetRegionHeader(page) : 0;
  if (regions == 0) return 0;
  KeepDiagramChanged keep;
  // Inserted at the head of the region list, so the newest copy is the first one the lookups meet.
  const ObjectId copy = CopyObjectTree(master, regions, store::kInsertFirst);
  if (copy == 0) return 0;
  store::SetObjectField(copy, ObjectField::VariableId, static_cast<int32_t>(master));
  store::SetObjectField(copy, ObjectField::VariableType, type);
  store::SetObjectField(copy, ObjectField::ObjectCode, static_cast<int32_t>(index));
  // Built from the master's flags with MASK added, which keeps the copy out of selection.
  store::SetObjectField(copy, ObjectField::Flags,
                        static_cast<int32_t>(static_cast<uint32_t>(store::GetObjectField(master, ObjectField::Flags)) |
                                             store::ObjectFlag::MASK));
  // For a type other than these two the given value is not applied.
  if (type == kVariableText || type == kVariablePicture) SetVariableCopyText(copy, value ? value : "");
  InvalidateObject(copy);
  return copy;
}

void SetVariableCopyText(ObjectId copy, const char* value) {
  KeepDiagramChanged keep;
  if (value != nullptr && value[0] != 0) {
    ReplaceObjectText(copy, value);
    // Labels skip the relayout that other objects get after a text change.
    if (!IsLabelObject(copy)) RelayoutObject(copy, 0);
    return;
  }
  const store::BlockHandle block = GetObjectTextBlockHandle(copy);
  if (block == 0) return;
  // The field is cleared before the block is disposed of, so the object never points at released
  // text.
  store::SetObjectField(copy, ObjectField::Text, 0);
  DisposeTextBlock(block);
  InvalidateObject(copy);
}

// Each call adds copies without looking for earlier ones, so the page should hold none when it
// runs. Nothing is made while the setting hides master pages.
int16_t InstantiateMasterVariables(ObjectId page) {
  const ObjectId master = GetMasterPage(page);
  if (master == 0 || !shell::GetDocumentSettings().ShowMasterPage) return 0;
  return store::ForEachPageObject(
      master, store::kWalkNodes,
      [](ObjectId node, void* data) -> int16_t {
        if (IsVariableText(node)) MakeVariableCopy(node, *static_cast<ObjectId*>(data));
        return 1;
      },
      &page);
}

void ClearMasterCopies(ObjectId page) {
  KeepDiagramChanged keep;
  for (ObjectId c : CopiesOf(page)) DeleteCopy(c);
}

// ---- Refreshing ----

ObjectId ReplaceVariableCopy(ObjectId page, ObjectId copy) {
  KeepDiagramChanged keep;
  // The master's id must be read first, because it is stored in the copy about to be deleted. If
  // the master itself is gone, the copy is just removed.
  const ObjectId master = IdField(copy, ObjectField::VariableId);
  DeleteCopy(copy);
  return store::IsValidObject(master) ? MakeVariableCopy(master, page) : 0;
}

void RefreshVariableByIndex(ObjectId page, int16_t index) {
  // Every copy of the index, not only the first: two <ModDate> texts on
  // one master page both show the new stamp.
  for (ObjectId c : CopiesOf(page))
    if (Field16(c, ObjectField::ObjectCode) == index) ReplaceVariableCopy(page, c);
}

// Compares with the name the master object holds now, not the one it had when the copy was made,
// and only among names left to the resolver. The first match is replaced and ends the search.
ObjectId RebuildVariableByName(ObjectId page, const char* name) {
  for (ObjectId c : CopiesOf(page)) {
    if (Field16(c, ObjectField::ObjectCode) != kVariableOther) continue;
    char* own = GetVariableName(IdField(c, ObjectField::VariableId));
    const bool match = own != nullptr && SameName(own, name);
    store::FreeFar(own);
    if (match) return ReplaceVariableCopy(page, c);
  }
  return 0;
}

// Takes on the master object's present look without resolving again: fields and text are saved,
// the copy is deleted, and a new clone receives the old value. The resolver is not called.
void RebuildCopyKeepingValue(ObjectId page, ObjectId copy) {
  KeepDiagramChanged keep;
  ObjectId master = 0;
  int16_t index = 0, type = 0;
  GetVariableCopyInfo(copy, &master, &index, &type);
  char* text = GetTextCopy(copy);
  DeleteCopy(copy);
  if (text == nullptr) return;
  if (store::IsValidObject(master)) CreateVariableCopy(page, master, text, index, type);
  store::FreeFar(text);
}

void RefreshCopyOf(ObjectId page, ObjectId master) {
  if (ObjectId copy = FindVariableCopyOf(page, master)) RebuildCopyKeepingValue(page, copy);
}

void InvalidateVariableCopy(ObjectId page, ObjectId master) {
  if (ObjectId copy = FindVariableCopyOf(page, master)) InvalidateObject(copy);
}

int16_t RefreshTextVariable(int16_t index) {
  for (ObjectId page : OpenPlainPages()) RefreshVariableByIndex(page, index);
  return 1;
}

int16_t RebuildCopiesOfMasterObject(ObjectId master) {
  if (!IsVariableText(master)) return 0;
  for (ObjectId page : OpenPlainPages()) RefreshCopyOf(page, master);
  return 1;
}

int16_t RecreateMasterObjectCopies(ObjectId master) {
  if (!shell::GetDocumentSettings().ShowMasterPage) return 1;
  // Pages showing another master page are turned away inside MakeVariableCopy, so no test is
  // needed here.
  for (ObjectId page : OpenPlainPages()) MakeVariableCopy(master, page);
  return 1;
}

// Matches copies by stored id and does not ask whether the object is still a variable, so it also
// works after the master's text has lost its brackets.
int16_t RemoveMasterObjectCopies(ObjectId master) {
  const ObjectId masterPage = store::GetPageOfObject(master);
  if (!IsMasterPage(masterPage)) return 1;
  KeepDiagramChanged keep;
  for (ObjectId page : OpenPlainPages()) {
    if (IdField(page, ObjectField::MasterPage) != masterPage) continue;
    for (ObjectId c : CopiesOf(page))
      if (IdField(c, ObjectField::VariableId) == master) DeleteCopy(c);
  }
  return 1;
}

int16_t DetachFromMasterPage(ObjectId page, void* masterPage) {
  const ObjectId master = masterPage ? *static_cast<const ObjectId*>(masterPage) : 0;
  // A page with another master page is left alone and still answers 1, as every path here does.
  if (master == 0 || IdField(page, ObjectField::MasterPage) != master) return 1;
  ClearMasterCopies(page);
  store::SetObjectField(page, ObjectField::MasterPage, 0);
  InvalidatePage(page);
  return 1;
}

int16_t DropOrRestoreMasterPage(ObjectId page, int16_t restore) {
  if (!store::IsValidObject(page) || !store::IsPage(page)) return 0;
  if (restore) {
    // Restoring assigns the default master page, not the one the page had before it was dropped.
    store::SetObjectField(page, ObjectField::MasterPage, static_cast<int32_t>(shell::GetDefaultMasterPage()));
    InstantiateMasterVariables(page);
  } else {
    ClearMasterCopies(page);
    store::SetObjectField(page, ObjectField::MasterPage, 0);
  }
  InvalidatePage(page);
  return 1;
}

int16_t DrawVariablePictureFor(ObjectId copy) {
  if (g_drawPicture == nullptr) return 0;
  char* name = GetVariableName(IdField(copy, ObjectField::VariableId));
  store::Rect rect{};
  store::GetObjectGeometryRect(copy, &rect);
  // The drawer expects points, unlike the resolver, which gets the rectangle in page units.
  rect.top = store::QuarterUnitsToInt(rect.top);
  rect.left = store::QuarterUnitsToInt(rect.left);
  rect.bottom = store::QuarterUnitsToInt(rect.bottom);
  rect.right = store::QuarterUnitsToInt(rect.right);
  // The hook's own answer is ignored; the 1 returned below only says that a drawer was installed
  // and called.
  g_drawPicture(store::GetPageOfObject(copy), name, &rect);
  store::FreeFar(name);
  return 1;
}

void RefreshPageTextVariables(ObjectId page) {
  RefreshVariableByIndex(page, kVariablePageName);
  RefreshVariableByIndex(page, kVariablePageNumber);
}

void RefreshModificationVariables() {
  RefreshTextVariable(kVariableModDate);
  RefreshTextVariable(kVariableModTime);
}

}  // namespace engine
