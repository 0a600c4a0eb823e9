/*
 * Reads and writes an object's centre and size directly in the object store and keeps no copy
 * here. The two readers leave their output parameters untouched when they return 0, so a caller
 * must test the result before using them. The two setters write their fields one after the other
 * and call no layout or repaint function, which is left to the caller.
 */
#include "engine/object_geometry.h"

#include "store/object_table.h"

namespace engine {

using store::ObjectField;

int16_t GetObjectCenterPoint(store::ObjectId object, store::FixedCoord* x, store::FixedCoord* y) {
  if (!store::IsValidObject(object)) return 0;
  // A page 800 wide and 600 high gives 400 and 300.
  if (store::IsPage(object)) {
    *x = store::GetObjectField(object, ObjectField::Width) / 2;
    *y = store::GetObjectField(object, ObjectField::Height) / 2;
    return 1;
  }
  *x = store::GetObjectField(object, ObjectField::CenterX);
  *y = store::GetObjectField(object, ObjectField::CenterY);
  return 1;
}

int16_t GetObjectDimensions(store::ObjectId object, store::FixedCoord* width,
                            store::FixedCoord* height) {
  if (!store::IsValidObject(object)) return 0;
  *width = store::GetObjectField(object, ObjectField::Width);
  *height = store::GetObjectField(object, ObjectField::Height);
  return 1;
}

int16_t SetObjectCenter(store::ObjectId object, store::FixedCoord x, store::FixedCoord y) {
  if (object == 0) return 0;
  store::SetObjectField(object, ObjectField::CenterX, x);
  store::SetObjectField(object, ObjectField::CenterY, y);
  return 1;
}

int16_t SetObjectExtent(store::ObjectId object, store::FixedCoord width,
                        store::FixedCoord height) {
  if (!store::IsValidObject(object)) return 0;
  store::SetObjectField(object, ObjectField::Width, width);
  store::SetObjectField(object, ObjectField::Height, height);
  return 1;
}

}  // namespace engine
