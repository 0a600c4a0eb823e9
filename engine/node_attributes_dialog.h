// Node Attributes (command 178) and Save Settings (command 246): the
// defaults new nodes are made with (box and ellipse sizes, rounded-box
// curvature, wedge angles, regular polygons), set for the selected nodes
// and for the nodes to come, and the groups of defaults written to the
// settings file for new diagrams.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

namespace engine {

// The dialog's pages, in the order of its node type buttons.
enum NodeAttributesPage : int16_t {
  kNodePageBox = 0,
  kNodePageRoundedBox,
  kNodePageEllipse,
  kNodePageWedge,
  kNodePageRegularPolygon,
  kNodePageCount
};

// What one page holds while the dialog is open. Sizes are in points,
// angles in degrees; -1 leaves a value unchanged. Box and Ellipse: width,
// height; Rounded Box: curvature; Wedge: start, end angle; Regular
// Polygon: sides and vertexAboveCentre.
struct NodeAttributesPageRecord {
  int16_t made;  // the page has been shown
  int16_t current, future, currentEnabled, futureEnabled;
  int16_t value1, value2;
  int16_t vertexAboveCentre;
};

// Command 178: opens the modeless Node Attributes dialog (660) on the page
// the current object's shape suggests, with the frame disabled until it
// closes. 1 when it opened (or was open already), 0 when it could not.
int16_t NodeAttributesCommand();
// Stores every shown page's values, in one Undo step, into the selected
// nodes (Current) and the Document Settings defaults (Future); values out
// of range are skipped. The document is marked modified.
void ApplyNodeAttributes(const NodeAttributesPageRecord records[kNodePageCount]);
// The open dialog and its page (0 when closed).
win::HWND GetNodeAttributesDialog();
win::HWND GetNodeAttributesPageWindow();

// Command 246: dialog 677; OK captures the defaults in force and writes
// the groups chosen (Save All: every group of the dialog) to the Document
// Settings of quorvel.ini. 1 when written, 0 on Cancel.
int16_t SaveSettingsCommand();

}  // namespace engine
