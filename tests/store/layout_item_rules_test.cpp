#include "store/layout_item_rules.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/user/message_box.h"
#include "store/attribute_items.h"
#include "store/attribute_visitor.h"
#include "store/hook_table.h"
#include "store/layout_converter.h"
#include "store/memory_blocks.h"
#include "store/user_data_block.h"
#include "tests/store/store_test_support.h"

namespace store {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes BE32(uint32_t v) {
  return {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16),
          static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
}
Bytes LE32(uint32_t v) {
  return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
          static_cast<uint8_t>(v >> 24)};
}
Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}
Bytes ForeignItem(uint16_t tag, const Bytes& data) {
  Bytes b = Cat({{static_cast<uint8_t>(tag >> 8), static_cast<uint8_t>(tag)},
                 BE32(static_cast<uint32_t>(data.size())), data});
  if (data.size() & 1) b.push_back(0);
  return b;
}

class LayoutItemRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tree_ = ResetStoreWithRoot();
    page_ = AddTestPage(tree_);
    node_ = AddTestNode(page_, 0, 0, 10, 10);
    connector_ = AddTestConnector(page_);
    FillLayoutTable();
    win::ClearMessageBoxAnswers();
    win::ClearMessageBoxLog();
    win::AnswerMessageBox("Error converting obj", win::IDOK);
    SetReadingOtherByteOrder(true);
    GetLayoutTable().convertedFile = 0;
    SetAttributeItemVisitor(convert_object_property);
  }
  void TearDown() override {
    SetAttributeItemVisitor(nullptr);
    SetReadingOtherByteOrder(false);
    ClearHookTable();
    win::ClearMessageBoxAnswers();
    win::ClearMessageBoxLog();
  }
  void Install(ObjectId object, const Bytes& list) {
    ASSERT_NE(CreateUserDataBlock(object, static_cast<uint32_t>(list.size())), 0u);
    auto* p = static_cast<uint8_t*>(LockUserDataBlock(object));
    std::memcpy(p, list.data(), list.size());
    UnlockUserDataBlock(object);
  }
  // Reads one item through a visit of a list holding it alone.
  Bytes ConvertOne(ObjectId object, uint16_t tag, const Bytes& data, int32_t version = 35) {
    Install(object, ForeignItem(tag, data));
    VisitAttributeItems(object, 1, version);
    uint32_t n = 0;
    if (!GetAttributeItemSize(object, tag, &n)) return {0xDE, 0xAD};
    Bytes out(n);
    if (n) GetAttributeItem(object, tag, out.data(), n);
    return out;
  }
  size_t ErrorBoxes() { return win::MessageBoxLog().size(); }
  StoreTree tree_;
  ObjectId page_ = 0, node_ = 0, connector_ = 0;
};

TEST_F(LayoutItemRulesTest, TableLayoutsAndSizeRules) {
  EXPECT_EQ(ConvertOne(node_, 63505, {1, 2, 3, 4}), (Bytes{4, 3, 2, 1}));  // LW
  EXPECT_EQ(ConvertOne(node_, 63558, {1, 2}), (Bytes{2, 1}));              // BL
  EXPECT_EQ(ConvertOne(node_, 63568, {'a', 0}), (Bytes{'a', 0}));          // s
  // 63488: 6 bytes take MDSW; others MD,SW,2*1MD,vb.
  EXPECT_EQ(ConvertOne(node_, 63488, {1, 2, 3, 4, 5, 6}), (Bytes{4, 3, 2, 1, 6, 5}));
  EXPECT_EQ(ConvertOne(node_, 63488, {1, 2, 3, 4, 0, 1, 5, 6, 7, 8, 9}),
            (Bytes{4, 3, 2, 1, 1, 0, 8, 7, 6, 5, 9}));
  // 63506: 4 bytes take MD.
  EXPECT_EQ(ConvertOne(node_, 63506, {1, 2, 3, 4}), (Bytes{4, 3, 2, 1}));
  EXPECT_EQ(ConvertOne(node_, 63506, {1, 2, 3, 4, 5, 6}), (Bytes{4, 3, 2, 1, 6, 5}));
  // 63526 by size: 20, 26, and the table's 28.
  Bytes b20(20), b26(26), b28(28);
  for (size_t i = 0; i < 28; ++i) {
    if (i < 20) b20[i] = static_cast<uint8_t>(i);
    if (i < 26) b26[i] = static_cast<uint8_t>(i);
    b28[i] = static_cast<uint8_t>(i);
  }
  EXPECT_EQ(ConvertOne(node_, 63526, b20)[19], 16);
  EXPECT_EQ(ConvertOne(node_, 63526, b26)[25], 24);
  EXPECT_EQ(ConvertOne(node_, 63526, b28)[27], 26);
  // An empty layout leaves the item, with no message.
  EXPECT_EQ(ConvertOne(node_, 63496, {1, 2, 3}), (Bytes{1, 2, 3}));
  EXPECT_EQ(ConvertOne(node_, 4321, {1, 2, 3}), (Bytes{1, 2, 3}));
  EXPECT_EQ(ErrorBoxes(), 0u);
  EXPECT_EQ(GetLayoutTable().convertedFile, 0);
}

TEST_F(LayoutItemRulesTest, RulesByObject) {
  // 63520: LW on a connector with 4 bytes, bytes copied otherwise.
  EXPECT_EQ(ConvertOne(connector_, 63520, {1, 2, 3, 4}), (Bytes{4, 3, 2, 1}));
  EXPECT_EQ(ConvertOne(node_, 63520, {1, 2, 3, 4}), (Bytes{1, 2, 3, 4}));
  EXPECT_EQ(ConvertOne(connector_, 63520, {1, 2, 3, 4, 5, 6}), (Bytes{1, 2, 3, 4, 5, 6}));
  // 63569: BL on the diagram object, LW elsewhere.
  EXPECT_EQ(ConvertOne(tree_.diagram, 63569, {1, 2}), (Bytes{2, 1}));
  EXPECT_EQ(ConvertOne(node_, 63569, {1, 2, 3, 4}), (Bytes{4, 3, 2, 1}));
  // 64512: hww64c64c (134 bytes) on the diagram object, hwhww64c (72) elsewhere.
  Bytes d(134, 7), n(72, 7);
  d[0] = 1, d[1] = 2, d[2] = 3, d[3] = 4, d[4] = 5, d[5] = 6;
  n[0] = 1, n[1] = 2, n[2] = 3, n[3] = 4, n[4] = 5, n[5] = 6, n[6] = 7, n[7] = 8;
  Bytes dOut = ConvertOne(tree_.diagram, 64512, d);
  EXPECT_EQ(Bytes(dOut.begin(), dOut.begin() + 6), (Bytes{2, 1, 6, 5, 4, 3}));
  Bytes nOut = ConvertOne(node_, 64512, n);
  EXPECT_EQ(Bytes(nOut.begin(), nOut.begin() + 8), (Bytes{2, 1, 4, 3, 8, 7, 6, 5}));
  EXPECT_EQ(ErrorBoxes(), 0u);
}

TEST_F(LayoutItemRulesTest, ActivityDurationForms) {
  // The current 12-byte form: a double and a 32-bit value.
  Bytes current = {0x40, 0x09, 0x21, 0xFB, 0x54, 0x44, 0x2D, 0x18, 0, 0, 0, 5};
  Bytes out = ConvertOne(node_, 63521, current);
  ASSERT_EQ(out.size(), 12u);
  double value = 0;
  std::memcpy(&value, out.data(), 8);
  EXPECT_DOUBLE_EQ(value, 3.141592653589793);
  EXPECT_EQ(Bytes(out.begin() + 8, out.end()), LE32(5));
  // The old 36-byte form: 32 bytes kept, the last value reversed.
  Bytes old(36, 'x');
  old[32] = 0, old[33] = 0, old[34] = 1, old[35] = 2;
  out = ConvertOne(node_, 63521, old);
  ASSERT_EQ(out.size(), 36u);
  EXPECT_EQ(Bytes(out.begin() + 32, out.end()), LE32(0x0102));
  EXPECT_EQ(ErrorBoxes(), 0u);
  // Any other size is refused and left alone.
  Bytes odd(16, 1);
  EXPECT_EQ(ConvertOne(node_, 63521, odd), odd);
  ASSERT_EQ(ErrorBoxes(), 1u);
  EXPECT_EQ(win::MessageBoxLog()[0].text,
            "Error converting obj " + std::to_string(node_) +
                ", type F821.  Diagram may not be useable.");
}

TEST_F(LayoutItemRulesTest, ItemsThatDoNotFitTheirLayoutAreReported) {
  EXPECT_EQ(ConvertOne(node_, 63505, {1, 2, 3}), (Bytes{1, 2, 3}));
  EXPECT_EQ(ConvertOne(node_, 63497, {}), Bytes{});
  EXPECT_EQ(ErrorBoxes(), 2u);
  // The reading goes on: a later item of the same list is converted.
  win::ClearMessageBoxLog();
  Install(node_, Cat({ForeignItem(63505, {1, 2, 3}), ForeignItem(63558, {1, 2})}));
  VisitAttributeItems(node_, 1, 35);
  Bytes bl(2);
  GetAttributeItem(node_, 63558, bl.data(), 2);
  EXPECT_EQ(bl, (Bytes{2, 1}));
  EXPECT_EQ(ErrorBoxes(), 1u);
}

TEST_F(LayoutItemRulesTest, ArrowNetworkOfOldFilesGetsZerosForItsEmptyList) {
  // ends 1, members 1, segments 0; garbage where the default segment lies.
  Bytes net = Cat({{0, 1, 0, 1, 0, 0}, {1, 2, 3, 4, 5, 6}, {7, 8, 9, 10}, Bytes(28, 0x55)});
  Bytes out = ConvertOne(node_, kTagArrowNetwork, net, 17);
  // Version 17: zeroed from offset 16 on, not converted.
  Bytes expected = Cat({{0, 1, 0, 1, 0, 0}, {1, 2, 3, 4, 5, 6}, {7, 8, 9, 10}, Bytes(28, 0)});
  EXPECT_EQ(out, expected);
  // Version 18: zeroed, then converted with the table's layout.
  out = ConvertOne(node_, kTagArrowNetwork, net, 18);
  EXPECT_EQ(Bytes(out.begin(), out.begin() + 16),
            (Bytes{1, 0, 1, 0, 0, 0, 4, 3, 2, 1, 6, 5, 10, 9, 8, 7}));
  EXPECT_EQ(Bytes(out.begin() + 16, out.end()), Bytes(28, 0));
  // A network shorter than its counts is left as it is and reported.
  win::ClearMessageBoxLog();
  Bytes tiny = {0, 9, 0, 9, 0, 0, 1, 2};
  EXPECT_EQ(ConvertOne(node_, kTagArrowNetwork, tiny, 18), tiny);
  EXPECT_EQ(ErrorBoxes(), 1u);
}

TEST_F(LayoutItemRulesTest, ArmingChecksTheOrders) {
  SetReadingOtherByteOrder(false);
  ArmObjectPropertyConversion();
  EXPECT_EQ(ConvertOne(node_, 63505, {1, 2, 3, 4}), (Bytes{1, 2, 3, 4}));
  EXPECT_EQ(GetHookTable().ConvertObjectData, nullptr) << "equal orders: the visitor leaves";
  SetReadingOtherByteOrder(true);
  SetAttributeItemVisitor(convert_object_property);
  ArmObjectPropertyConversion();
  EXPECT_EQ(ConvertOne(node_, 63505, {1, 2, 3, 4}), (Bytes{4, 3, 2, 1}));
  EXPECT_EQ(GetLayoutTable().convertedFile, 1);
}

// ---- The glossary ----

// A glossary in the other order, built from its description: a 104-byte
// header of 26 values, then entries of a 40-byte header of 10 values
// (field 1 the type, 4..7 the lengths of parts A, C, B, D) and the parts,
// each raised to even.
struct Entry {
  uint32_t type;
  Bytes a, b, c, d;
};
Bytes Glossary(const std::vector<Entry>& entries, int16_t order) {
  auto v32 = order == 1 ? BE32 : LE32;
  Bytes out;
  for (uint32_t i = 0; i < 26; ++i) out = Cat({out, v32(1000 + i)});
  for (const Entry& e : entries) {
    uint32_t fields[10] = {1, e.type, 2, 3, static_cast<uint32_t>(e.a.size()),
                           static_cast<uint32_t>(e.c.size()), static_cast<uint32_t>(e.b.size()),
                           static_cast<uint32_t>(e.d.size()), 8, 9};
    for (uint32_t f : fields) out = Cat({out, v32(f)});
    for (const Bytes* part : {&e.a, &e.b, &e.c, &e.d}) {
      out = Cat({out, *part});
      if (part->size() & 1) out.push_back(0);
    }
  }
  return out;
}

TEST_F(LayoutItemRulesTest, GlossaryEntriesPartByPart) {
  // Method version below 26: the 55-byte typed record becomes 56 bytes.
  Bytes record55(55, 'r');
  record55[51] = 0, record55[52] = 0, record55[53] = 1, record55[54] = 2;
  Bytes record56(56, 'r');
  record56[51] = 0;
  std::memcpy(record56.data() + 52, LE32(0x0102).data(), 4);
  Bytes source = Glossary({{3, {'a', 'b', 'c'}, {'x', '\r', 'y', 0}, {'C'}, record55},
                           {1, {}, {'\r', 0}, {}, {'k', 'e', 'p', 't'}}},
                          1);
  Bytes expected = Glossary({{3, {'a', 'b', 'c'}, {'x', '\r', '\n', 'y', 0}, {'C'}, record56},
                             {1, {}, {'\r', '\n', 0}, {}, {'k', 'e', 'p', 't'}}},
                            0);
  std::vector<uint8_t> out;
  ASSERT_EQ(ConvertGlossaryBytes(source.data(), static_cast<uint32_t>(source.size()), 1, 0, 0,
                                 &out),
            1);
  EXPECT_EQ(out, expected);
  // And back: line feeds removed, the 56-byte record as "52c,LW".
  Bytes record56Other = record56;
  std::memcpy(record56Other.data() + 52, BE32(0x0102).data(), 4);
  std::vector<uint8_t> back;
  ASSERT_EQ(ConvertGlossaryBytes(out.data(), static_cast<uint32_t>(out.size()), 0, 1, 0, &back),
            1);
  EXPECT_EQ(back, Glossary({{3, {'a', 'b', 'c'}, {'x', '\r', 'y', 0}, {'C'}, record56Other},
                            {1, {}, {'\r', 0}, {}, {'k', 'e', 'p', 't'}}},
                           1));
}

TEST_F(LayoutItemRulesTest, GlossaryTypedRecordFromVersion26) {
  // Three values, then as many characters as the third says, then 32-bit
  // values.
  Bytes record = Cat({BE32(1), BE32(2), BE32(3), {'a', 'b', 'c'}, BE32(0x11223344)});
  Bytes source = Glossary({{3, {}, {}, {}, record}}, 1);
  Bytes expectedRecord = Cat({LE32(1), LE32(2), LE32(3), {'a', 'b', 'c'}, LE32(0x11223344)});
  Bytes expected = Glossary({{3, {}, {}, {}, expectedRecord}}, 0);
  std::vector<uint8_t> out;
  ASSERT_EQ(ConvertGlossaryBytes(source.data(), static_cast<uint32_t>(source.size()), 1, 0, 26,
                                 &out),
            1);
  EXPECT_EQ(out, expected);
  // A count larger than the record is refused.
  Bytes bad = Cat({BE32(1), BE32(2), BE32(99), {'a', 'b', 'c', 'd'}});
  source = Glossary({{3, {}, {}, {}, bad}}, 1);
  EXPECT_EQ(ConvertGlossaryBytes(source.data(), static_cast<uint32_t>(source.size()), 1, 0, 26,
                                 &out),
            0);
}

TEST_F(LayoutItemRulesTest, GlossaryLengthsAreCheckedAgainstTheItem) {
  Bytes source = Glossary({{1, {'a'}, {'b', 0}, {}, {}}}, 1);
  std::vector<uint8_t> out;
  // Cut inside the entry header, inside a part, and the header itself.
  for (size_t cut : {size_t{103}, size_t{110}, source.size() - 2}) {
    EXPECT_EQ(ConvertGlossaryBytes(source.data(), static_cast<uint32_t>(cut), 1, 0, 0, &out), 0)
        << cut;
  }
  // A part length beyond the item.
  Bytes huge = source;
  std::memcpy(huge.data() + 104 + 24, BE32(0x7FFFFFF0).data(), 4);
  EXPECT_EQ(ConvertGlossaryBytes(huge.data(), static_cast<uint32_t>(huge.size()), 1, 0, 0, &out),
            0);
  // Through the item rules: reported, item unchanged.
  Bytes item = ConvertOne(tree_.diagram, kTagGlossary, huge);
  EXPECT_EQ(item, huge);
  EXPECT_EQ(ErrorBoxes(), 1u);
  // A well-formed glossary item converts through the visit.
  win::ClearMessageBoxLog();
  item = ConvertOne(tree_.diagram, kTagGlossary, source);
  EXPECT_EQ(item, Glossary({{1, {'a'}, {'b', 0}, {}, {}}}, 0));
  EXPECT_EQ(ErrorBoxes(), 0u);
}

}  // namespace
}  // namespace store
