// The texts the method layer's event hooks use: the names of the frame
// text variables (variable 256 + n is string 61697 + 256 + n) and the
// settings key that lets arrows start in empty space. "work" (61971) is
// with the method labels' strings.
#include "resources/program_resources.h"

namespace resources {

namespace {

const win::StringResource kMethodEventStrings[] = {
    {61953, "context"}, {61954, "node"},     {61955, "title"},    {61956, "time"},
    {61957, "date"},    {61958, "page"},     {61959, "moddate"},  {61960, "modtime"},
    {61961, "author"},  {61962, "crdate"},   {61963, "crtime"},   {61964, "project"},
    {61965, "cnumber"}, {61966, "used_at"},  {61967, "sw"},       {61968, "sd"},
    {61969, "sr"},      {61970, "sp"},       {61972, "reader1"},
    {61973, "reader2"}, {61974, "reader3"},  {61975, "revision"}, {62258, "AllowUnboundedArrows"},
};

}  // namespace

const win::ResourceTable& MethodEventResources() {
  static const win::ResourceTable table{kMethodEventStrings,
                                        sizeof kMethodEventStrings / sizeof kMethodEventStrings[0],
                                        nullptr, 0};
  return table;
}

}  // namespace resources
