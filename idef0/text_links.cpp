/*
 * Carries an edited text to the objects linked with it and repairs links that only one side still
 * knows. A link is stored in two halves, the master's id on the copy and the copy's id in the
 * master's list, each in the attribute item of its own object. PropagateText loads the edited text
 * into the shared g_propagation record, and Visit then walks up to masters and down to copies,
 * writing that text as it goes. A visited object that does not confirm its half answers 0, and its
 * caller then removes the other half.
 */
#include "idef0/text_links.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "idef0/ports.h"
#include "method/method_codes.h"
#include "method/method_settings.h"
#include "store/attribute_items.h"
#include "store/engine_interface.h"

namespace idef0 {

namespace {

constexpr uint32_t kHeaderSize = 6;  // master and count
constexpr int16_t kOptionMaintainLinkage = 9;
constexpr int16_t kWaitCursor = 4;

// The text being carried and the objects that already took part: links
// come from files and may run in a circle, so each object is visited once
// per propagation.
struct Propagation {
  // Filled only by a kPropagateFromEdit call; the other modes pass on what is already here.
  char text[kPropagatedTextSize] = {};
  // Counts PropagateText calls in progress, so that only the outermost one clears the visited set.
  int depth = 0;
  std::unordered_set<ObjectId> visited;
};
Propagation g_propagation;

// Replaces the whole item, so callers pass in the half they are not changing. The copies start at
// byte 6, which is not a multiple of 4, hence memcpy. Three copies take 6 + 12 = 18 bytes; a
// master without copies takes 10, with count 0.
void WriteTextLink(ObjectId object, ObjectId master, const std::vector<ObjectId>& copies) {
  if (!master && copies.empty()) {
    store::DeleteAttributeItem(object, kItemTextLink);
    return;
  }
  // Room for one copy at least, so that the first copy needs no growth.
  std::vector<uint8_t> item(kHeaderSize + 4 * std::max<size_t>(copies.size(), 1), 0);
  const int16_t count = static_cast<int16_t>(copies.size());
  std::memcpy(item.data(), &master, 4);
  std::memcpy(item.data() + 4, &count, 2);
  if (!copies.empty()) std::memcpy(item.data() + kHeaderSize, copies.data(), 4 * copies.size());
  store::SetAttributeItem(object, kItemTextLink, item.data(), static_cast<uint32_t>(item.size()));
}

bool Lists(const std::vector<ObjectId>& copies, ObjectId copy) {
  return std::find(copies.begin(), copies.end(), copy) != copies.end();
}

bool IsTextObject(ObjectId object) {
  const int32_t kind = api::QueryObjectKind(object);
  return kind == store::ObjectKind::Node || kind == store::ObjectKind::Connector ||
         kind == store::ObjectKind::Region;
}

// The copies are written back unchanged; the item goes only if there are none.
void ClearMaster(ObjectId object) {
  ObjectId master = 0;
  std::vector<ObjectId> copies;
  if (ReadTextLink(object, &master, &copies) && master) WriteTextLink(object, 0, copies);
}

// The carried text becomes the object's; its shape follows the new text.
void TakeText(ObjectId object) {
  char current[kPropagatedTextSize] = {};
  int16_t length = kPropagatedTextSize - 1;
  api::CopyObjectText(object, current, sizeof current, &length);
  // An object that already shows the text is neither rewritten nor refitted.
  if (std::strcmp(current, g_propagation.text) == 0) return;
  api::SetObjectText(object, g_propagation.text);
  if (api::HasStandardLook(object)) {
    if (api::QueryObjectKind(object) == store::ObjectKind::Node) ResnapNodePorts(object);
  } else if (!method::IsActivityBox(object)) {
    const ObjectId current_object = api::GetCurrentObjectId();
    // The object is current only during the fit; the former current object is put back afterwards.
    api::MakeCurrentObject(object);
    api::FitObjectToText(object);
    api::MakeCurrentObject(current_object);
  }
}

// An ICOM code label shows its code: it is linked to the arrow's name so
// that the link is known, but a name never overwrites the code, nor the
// code the name.
bool IsCodeLabel(ObjectId object) {
  uint32_t region = 0;
  return api::QueryObjectKind(object) == store::ObjectKind::Region && api::GetRegionId(object, &region) &&
         region == method::kRegionIcomCode;
}

// Returns 0 when the object does not confirm the caller's link, otherwise 1. Example: M lists A
// and B, and A is edited. A keeps its text and calls M, which finds A in its list, takes the text,
// skips A as the caller and calls B.
int16_t Visit(ObjectId object, ObjectId caller, int16_t mode) {
  // Answering 1 keeps the link although no text passes; 0 would make the caller remove it.
  if (caller && IsCodeLabel(object) != IsCodeLabel(caller)) return 1;
  ObjectId master = 0;
  std::vector<ObjectId> copies;
  const bool linked = IsTextObject(object) && ReadTextLink(object, &master, &copies);
  // The copy names another master or none. Any master it does name is cleared as well, and 0 makes
  // the caller drop it from its list.
  if (mode == kPropagateToCopy && master != caller) {
    if (linked && master) WriteTextLink(object, 0, copies);
    return 0;
  }
  if (mode == kPropagateFromMaster && !Lists(copies, caller)) return 0;
  // The insert comes before any recursion, so a circle of links ends at the first object met
  // again.
  if (!linked || !g_propagation.visited.insert(object).second) return 1;

  if (mode != kPropagateFromEdit) TakeText(object);
  // A copy called from its master does not climb, since its master is the caller.
  if (mode != kPropagateToCopy && master && !Visit(master, object, kPropagateFromMaster))
    ClearMaster(object);
  // A copy that refuses is dropped and the list read again; the copies
  // already visited answer at once.
  for (bool again = true; again;) {
    again = false;
    ReadTextLink(object, &master, &copies);
    for (ObjectId copy : copies) {
      if (copy == caller || g_propagation.visited.count(copy)) continue;
      if (!Visit(copy, object, kPropagateToCopy)) {
        RemoveTextCopy(object, copy);
        again = true;
        break;
      }
    }
  }
  return 1;
}

}  // namespace

int16_t ReadTextLink(ObjectId object, ObjectId* master, std::vector<ObjectId>* copies) {
  *master = 0;
  copies->clear();
  uint32_t length = 0;
  // Six bytes must be present before the count at offset 4 can be read.
  if (!store::GetAttributeItemSize(object, kItemTextLink, &length) || length < kHeaderSize) return 0;
  std::vector<uint8_t> item(length);
  if (!store::GetAttributeItem(object, kItemTextLink, item.data(), length)) return 0;
  int16_t count = 0;
  std::memcpy(&count, item.data() + 4, 2);
  // A count that does not fit the item is a damaged link: none is read.
  if (count < 0 || kHeaderSize + 4 * static_cast<uint32_t>(count) > length) return 0;
  // The outputs are filled only after the checks, so a failed read leaves them empty.
  std::memcpy(master, item.data(), 4);
  copies->resize(static_cast<size_t>(count));
  if (count) std::memcpy(copies->data(), item.data() + kHeaderSize, 4 * static_cast<size_t>(count));
  return 1;
}

ObjectId GetTextMaster(ObjectId object) {
  ObjectId master = 0;
  std::vector<ObjectId> copies;
  ReadTextLink(object, &master, &copies);
  return master;
}

void LinkTexts(ObjectId master, ObjectId copy) {
  if (!master || !copy || master == copy) return;
  AddTextCopy(master, copy);
  SetTextMaster(copy, master);
}

void SetTextMaster(ObjectId object, ObjectId master) {
  ObjectId former = 0;
  std::vector<ObjectId> copies;
  ReadTextLink(object, &former, &copies);
  // Otherwise the two objects would be master and copy of each other.
  if (master && Lists(copies, master)) return;
  if (former == master) return;
  // This rewrites the former master's item, so the copies read above still hold for the object.
  if (former) RemoveTextCopy(former, object);
  WriteTextLink(object, master, copies);
}

void AddTextCopy(ObjectId object, ObjectId copy) {
  ObjectId master = 0;
  std::vector<ObjectId> copies;
  ReadTextLink(object, &master, &copies);
  // The item stores its count as int16_t, so the list stops at 32767 copies.
  if (Lists(copies, copy) || copies.size() >= static_cast<size_t>(INT16_MAX)) return;
  copies.push_back(copy);
  WriteTextLink(object, master, copies);
}

int16_t RemoveTextCopy(ObjectId object, ObjectId copy) {
  ObjectId master = 0;
  std::vector<ObjectId> copies;
  if (!ReadTextLink(object, &master, &copies)) return 0;
  const auto at = std::find(copies.begin(), copies.end(), copy);
  // A copy that is not listed still gives 1; 0 is kept for an object without a readable item.
  if (at == copies.end()) return 1;
  copies.erase(at);
  WriteTextLink(object, master, copies);
  return 1;
}

void UnlinkFromMaster(ObjectId object) {
  // The master is read first because ClearMaster erases the only note of it on this object.
  const ObjectId master = GetTextMaster(object);
  if (!master) return;
  ClearMaster(object);
  RemoveTextCopy(master, object);
}

int16_t PropagateText(ObjectId object, ObjectId caller, int16_t mode) {
  if (!method::GetOption(kOptionMaintainLinkage)) return 1;
  const bool outermost = g_propagation.depth == 0;
  int16_t cursor = 0;
  if (mode == kPropagateFromEdit) {
    ObjectId master = 0;
    std::vector<ObjectId> copies;
    // An unlinked object leaves here, before the carried text or the cursor is touched.
    if (!IsTextObject(object) || !ReadTextLink(object, &master, &copies)) return 1;
    int16_t length = kPropagatedTextSize - 1;
    g_propagation.text[0] = 0;
    api::CopyObjectText(object, g_propagation.text, sizeof g_propagation.text, &length);
    cursor = api::SetCursorMode(kWaitCursor);
  }
  if (outermost) g_propagation.visited.clear();
  ++g_propagation.depth;
  const int16_t result = Visit(object, caller, mode);
  --g_propagation.depth;
  if (outermost) g_propagation.visited.clear();
  if (mode == kPropagateFromEdit) api::SetCursorMode(cursor);
  return result;
}

}  // namespace idef0
