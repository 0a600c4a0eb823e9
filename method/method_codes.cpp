#include "method/method_codes.h"

#include "store/object_table.h"

namespace method {

// The code lives in the node's ObjectCode field; regions keep their region
// id there, which is not a node code.
int32_t GetMethodObjectCode(store::ObjectId object) {
  if (object == 0 || !store::IsNode(object)) return 0;
  return store::GetObjectField(object, store::ObjectField::ObjectCode);
}

}  // namespace method
