// The document settings: the exchange order against the list of tags and
// sizes the diagram file carries, the item writer's bytes, and the reader
// taking only items that are present with their field's size.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "idef0/ports.h"
#include "method/document_settings_exchange.h"
#include "method/method_settings.h"
#include "resources/program_resources.h"
#include "store/attribute_items.h"
#include "store/memory_blocks.h"
#include "store/object_table.h"
#include "store/object_tree.h"

namespace {

using store::ObjectId;

// The 63 items in the order older documents were written: (tag, bytes).
const std::vector<std::pair<uint16_t, uint32_t>>& DocumentItems() {
  static const std::vector<std::pair<uint16_t, uint32_t>> items = [] {
    std::vector<std::pair<uint16_t, uint32_t>> v;
    for (uint16_t tag = 63536; tag <= 63568; ++tag) v.push_back({tag, 2});
    v.push_back({63570, 2});
    v.push_back({63571, 4});
    v.push_back({63572, 4});
    v.push_back({63573, 4});
    v.push_back({64832, 2});
    for (uint16_t tag : {63584, 63585, 63586, 63587, 63601}) v.push_back({tag, 2});
    for (uint16_t tag = 63588; tag <= 63600; ++tag) v.push_back({tag, 2});
    for (uint16_t tag = 63603; tag <= 63608; ++tag) v.push_back({tag, 2});
    v.push_back({53254, 2});
    return v;
  }();
  return items;
}

std::vector<std::pair<uint16_t, uint32_t>> g_seen;
uint16_t g_failOn = 0;

int16_t Record(uint16_t tag, void*, uint32_t size, int32_t reserved) {
  EXPECT_EQ(reserved, 0);
  g_seen.push_back({tag, size});
  return tag == g_failOn ? 0 : 1;
}

class DocumentSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resources::InstallProgramResources();
    store::InitHandleLayer();
    store::ResetObjectStore();
    store::CreateChildObject(1, store::kInsertLast);
    diagram = store::CreateChildObject(1, store::kInsertLast);
    store::SetObjectField(diagram, store::ObjectField::Kind, store::ObjectKind::Diagram);
    method::ResetMethodSettings();
    g_seen.clear();
    g_failOn = 0;
  }
  void TearDown() override { method::ResetMethodSettings(); }
  std::vector<uint8_t> Item(uint16_t tag) {
    uint32_t length = 0;
    if (!store::GetAttributeItemSize(diagram, tag, &length)) return {};
    std::vector<uint8_t> out(length);
    store::GetAttributeItem(diagram, tag, out.data(), length);
    return out;
  }
  void PutWord(uint16_t tag, int16_t value) { store::SetAttributeItem(diagram, tag, &value, 2); }
  ObjectId diagram = 0;
};

TEST_F(DocumentSettingsTest, ExchangeRunsTheSixtyThreeItemsInFileOrder) {
  EXPECT_EQ(method::ExchangeDocumentSettings(Record), 1);
  EXPECT_EQ(g_seen, DocumentItems());
  ASSERT_EQ(g_seen.size(), 63u);
}

TEST_F(DocumentSettingsTest, ExchangeStopsAtTheFirstRefusal) {
  g_failOn = 63560;
  EXPECT_EQ(method::ExchangeDocumentSettings(Record), 0);
  EXPECT_EQ(g_seen.size(), 25u);
  EXPECT_EQ(g_seen.back().first, 63560);
}

// The writer's items for a record with known values, byte for byte as the
// file carries them: little-endian words and longs.
TEST_F(DocumentSettingsTest, WriterStoresEachFieldAsItsItem) {
  method::SetOption(2, 2);        // 63537
  method::SetOption(20, 3);       // 63571: 3 points, 0x00018000
  method::SetOption(39, -2);      // 63593
  method::SetOption(17, 1);       // 63599
  method::GetMethodSettings().NextEntityNumber = 0x01020304;  // 63572
  method::GetMethodSettings().AbcDurations = 1;               // 53254
  ASSERT_EQ(method::ExchangeDocumentSettings(method::WriteDocumentSettingItem), 1);
  struct Expected {
    uint16_t tag;
    std::vector<uint8_t> bytes;
  } expected[] = {
      {63536, {21, 0}},
      {63537, {2, 0}},
      {63538, {70, 0}},
      {63563, {3, 0}},
      {63568, {'A', 0}},
      {63571, {0x00, 0x80, 0x01, 0x00}},
      {63572, {0x04, 0x03, 0x02, 0x01}},
      {63573, {1, 0, 0, 0}},
      {63593, {0xFE, 0xFF}},
      {63599, {1, 0}},
      {64832, {0, 0}},
      {53254, {1, 0}},
  };
  for (const Expected& e : expected) EXPECT_EQ(Item(e.tag), e.bytes) << e.tag;
  for (const auto& [tag, size] : DocumentItems()) EXPECT_EQ(Item(tag).size(), size) << tag;
}

TEST_F(DocumentSettingsTest, ReaderTakesPresentItemsAndKeepsTheRest) {
  ASSERT_EQ(method::ExchangeDocumentSettings(method::WriteDocumentSettingItem), 1);
  // A document written before options 24 to 29 were saved.
  for (uint16_t tag = 63603; tag <= 63608; ++tag) store::DeleteAttributeItem(diagram, tag);
  PutWord(63552, 9);  // option 4
  const int32_t curvature = 5 * 32768;
  store::SetAttributeItem(diagram, 63571, &curvature, 4);
  method::SetOption(24, 0);
  method::SetOption(28, 0);
  method::SetOption(4, 2);
  EXPECT_EQ(method::ExchangeDocumentSettings(method::ReadDocumentSettingItem), 1);
  EXPECT_EQ(method::GetOption(4), 9);
  EXPECT_EQ(method::GetOption(20), curvature);
  EXPECT_EQ(method::GetOption(24), 0);
  EXPECT_EQ(method::GetOption(28), 0);
}

// Items whose length is not their field's are not this setting: a label
// of 300 bytes, a one-byte word and a word where a long belongs all leave
// their fields (and what lies beside them) alone.
TEST_F(DocumentSettingsTest, ReaderIgnoresItemsOfTheWrongSize) {
  std::vector<uint8_t> big(300, 0x5A);
  store::SetAttributeItem(diagram, 63568, big.data(), static_cast<uint32_t>(big.size()));
  const uint8_t one = 4;
  store::SetAttributeItem(diagram, 63552, &one, 1);
  PutWord(63572, 77);
  method::GetMethodSettings().NextEntityNumber = 12;
  EXPECT_EQ(method::ExchangeDocumentSettings(method::ReadDocumentSettingItem), 1);
  EXPECT_EQ(method::GetMethodSettings().NodePrefix[0], 'A');
  EXPECT_EQ(method::GetMethodSettings().NodePrefix[1], 0);
  EXPECT_EQ(method::GetMethodSettings().CpnMenuPresent, 0);
  EXPECT_EQ(method::GetOption(4), 6);
  EXPECT_EQ(method::GetMethodSettings().NextEntityNumber, 12);
}

TEST_F(DocumentSettingsTest, MethodologyOutsideTheModesReadsAsIdefZero) {
  for (int16_t stored : {9, -1, 1}) {
    PutWord(63563, stored);
    method::ExchangeDocumentSettings(method::ReadDocumentSettingItem);
    EXPECT_EQ(method::GetOption(21), stored == 1 ? 1 : 3) << stored;
  }
}

// Settings of version 18 and older are not read; 19 to 21 are, and count
// as 21 afterwards; those of a newer program (above 21) are not read.
TEST_F(DocumentSettingsTest, LoadReadsOnlyVersionsItKnows) {
  PutWord(63552, 9);
  struct Case {
    int16_t version, loaded, maxNumber, versionAfter;
  } cases[] = {{18, 0, 6, 18}, {12, 0, 6, 12}, {19, 1, 9, 21}, {21, 1, 9, 21}, {25, 0, 6, 25}};
  for (const Case& c : cases) {
    method::ResetMethodSettings();
    store::DeleteAttributeItem(diagram, 63536);
    method::GetMethodSettings().LoadedSettingsVersion = c.version;
    EXPECT_EQ(idef0::LoadDocumentSettings(), c.loaded) << c.version;
    EXPECT_EQ(method::GetOption(4), c.maxNumber) << c.version;
    EXPECT_EQ(method::GetMethodSettings().LoadedSettingsVersion, c.versionAfter) << c.version;
  }
}

TEST_F(DocumentSettingsTest, StoredSettingsVersion) {
  int16_t version = -5;
  method::GetMethodSettings().LoadedMethodVersion = 19;
  EXPECT_EQ(method::ReadStoredSettingsVersion(diagram, &version), 1);
  EXPECT_EQ(version, 19);
  method::GetMethodSettings().LoadedMethodVersion = 26;
  method::ReadStoredSettingsVersion(diagram, &version);
  EXPECT_EQ(version, 0);
  PutWord(63536, 20);
  method::ReadStoredSettingsVersion(diagram, &version);
  EXPECT_EQ(version, 20);
}

}  // namespace
