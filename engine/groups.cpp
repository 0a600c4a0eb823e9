#include "engine/groups.h"

#include "store/object_fields.h"
#include "store/object_table.h"
#include "store/object_tree.h"

namespace engine {

using store::ObjectId;

namespace {

struct Collecting {
  std::vector<ObjectId>* out;
  bool members;  // true: take group members; false: take the others
};

int16_t Take(ObjectId object, void* data) {
  auto* c = static_cast<Collecting*>(data);
  const bool member = (static_cast<uint32_t>(store::GetObjectField(object, store::ObjectField::Flags)) &
                       store::ObjectFlag::GROUPMEMBER) != 0;
  if (member == c->members) c->out->push_back(object);
  return 1;
}

int16_t Collect(const ObjectId* list, int32_t count, std::vector<ObjectId>* out, bool members) {
  if (count <= 0 || list == nullptr) return 0;
  Collecting c{out, members};
  for (int32_t i = 0; i < count; ++i)
    if (list[i] && store::IsValidObject(list[i])) store::WalkSubtree(list[i], 0, Take, &c);
  return 1;
}

}  // namespace

int16_t CollectSubtrees(const ObjectId* list, int32_t count, std::vector<ObjectId>* out) {
  return Collect(list, count, out, false);
}

int16_t CollectGroupMembers(const ObjectId* list, int32_t count, std::vector<ObjectId>* out) {
  return Collect(list, count, out, true);
}

}  // namespace engine
