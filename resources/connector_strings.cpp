#include "resources/program_resources.h"

namespace resources {

namespace {

// The texts of connecting, editing and deleting connectors and of dragging
// line vertices, by string id.
const win::StringResource kConnectorStrings[] = {
    {74, "Polygon must have at least three vertices."},
    {75, "Exceeded maximum number of vertices allowed."},
    {103, "Cannot update arrow."},
    {112, "Cannot remove the arrow."},
    {147, "Cannot locate last two nodes."},
    {148, "Cannot allocate arrow."},
    {150, "Cannot allocate connector head."},
    {172, "Delete the Arrow?"},
    {179, "Select Node or Region as arrow source."},
    {180, "Select Node or Region as arrow destination."},
    {271, "Line must have at least one segment."},
    {1807, "No arrow between port nodes."},
};

}  // namespace

const win::ResourceTable& ConnectorResources() {
  static const win::ResourceTable table{kConnectorStrings,
                                        sizeof kConnectorStrings / sizeof kConnectorStrings[0],
                                        nullptr, 0};
  return table;
}

}  // namespace resources
