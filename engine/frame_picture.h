// Pictures of a frame: the user drags out a box around objects on a page,
// and the box becomes a picture of what lay inside it, recorded as it was
// painted.
#pragma once

#include "store/store_types.h"

namespace engine {

// Creates a box with the mouse (as the Box tool does), records the nodes
// lying inside it and the connectors between them into a picture of the
// box's rectangle, and makes the box that picture. The box; 0 when the
// user cancelled, when nothing lay inside (message 52) or when the picture
// could not be recorded (message 252): the box is deleted again then.
store::ObjectId CreatePictureOfFrame(store::ObjectId page);

// Makes the node show the picture: a node that is not a picture yet
// becomes one without outline (line style 0, fill style 2, thickness
// 0x8000); a picture node's old picture is freed. The node owns the
// picture afterwards.
void SetObjectPicture(store::ObjectId node, store::BlockHandle picture);

}  // namespace engine
