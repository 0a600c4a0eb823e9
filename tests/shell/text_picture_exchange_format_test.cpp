// The placeable metafile header's checksum against headers written by
// hand: the XOR of the first ten 16-bit words, stored at offset 20.
#include <gtest/gtest.h>

#include <vector>

#include "shell/text_picture_exchange.h"
#include "tests/shell/text_picture_exchange_fixtures.h"

namespace {

TEST(PlaceableHeaderFormat, TheChecksumIsTheXorOfTheTenWordsBeforeIt) {
  const std::vector<uint8_t> file = exchange_fixtures::PlaceableFile();
  const std::vector<uint8_t> handMade(file.begin(), file.begin() + 22);
  std::vector<uint8_t> framed = handMade;  // left 1, top 2: 0x5C51 ^ 1 ^ 2
  framed[6] = 1;
  framed[8] = 2;
  struct Case {
    std::vector<uint8_t> header;
    uint16_t checksum;
  };
  for (Case c : {Case{handMade, 0x5C51}, Case{framed, 0x5C52}}) {
    const std::vector<uint8_t> words(c.header.begin(), c.header.begin() + 20);
    c.header[20] = c.header[21] = 0xEE;  // whatever was there is replaced
    shell::PlaceableHeaderChecksum(c.header.data());
    EXPECT_EQ(c.header[20] | (c.header[21] << 8), c.checksum);
    EXPECT_EQ(std::vector<uint8_t>(c.header.begin(), c.header.begin() + 20), words);
  }
}

}  // namespace
