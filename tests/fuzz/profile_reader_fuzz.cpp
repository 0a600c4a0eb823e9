// Feeds arbitrary bytes to the profile reader as the text of an .ini file:
// lists the sections and their keys, reads every value and integer through
// small and large buffers, applies a write and a deletion and re-reads.
// Nothing may crash or write outside a buffer.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/kernel/profile_format.h"

using namespace win::profile;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<Line> lines = Parse(text);
  char small[3];
  char large[256];
  std::vector<std::string> sections = ListSections(lines);
  CopyList(sections, small, sizeof small);
  CopyList(sections, large, sizeof large);
  for (const std::string& section : sections) {
    std::vector<std::string> keys = ListKeys(lines, section);
    CopyList(keys, small, sizeof small);
    for (const std::string& key : keys) {
      if (auto value = FindValue(lines, section, key)) {
        CopyValue(*value, small, sizeof small);
        CopyValue(*value, large, sizeof large);
        ReadLeadingInt(*value, -1);
      }
    }
  }
  std::string section = sections.empty() ? std::string("S") : sections.front();
  Apply(lines, section, "Key", "Value");
  Apply(lines, "New", "k", "v");
  Apply(lines, section, "Key", nullptr);
  std::vector<Line> again = Parse(Serialize(lines));
  FindValue(again, "New", "k");
  Apply(again, section, nullptr, nullptr);
  return 0;
}
