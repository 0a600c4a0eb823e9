// Shared pieces of the record store's tests: field arrays made from
// strings, the store's files as bytes, and a reader of the store's files
// written from the format's tables alone (it shares no code with the store).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "method/growable_array.h"

namespace dictionary::testing {

// Field arrays of 1-byte elements holding the given texts (bytes).
class Fields {
 public:
  explicit Fields(const std::vector<std::string>& values = {});
  explicit Fields(size_t count);  // empty arrays to read into
  ~Fields();
  Fields(const Fields&) = delete;
  Fields& operator=(const Fields&) = delete;
  int16_t count() const { return static_cast<int16_t>(arrays_.size()); }
  const method::GrowableArray* arrays() const { return arrays_.data(); }
  std::vector<std::string> values() const;

 private:
  std::vector<method::GrowableArray> arrays_;
};

// One record as the independent reader finds it: its key and its fields'
// bytes (the fields are told apart by their chunks' final lengths).
struct ReadRecord {
  int16_t type;
  std::string name;
  std::vector<std::string> fields;
  bool operator==(const ReadRecord&) const = default;
};

// Every store test starts with the handle layer up and a base path in its
// own folder; a store left open is closed.
class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::string base_;
};

// Every record of the open store in key order, by First and Next over the
// types given, each read with `fields` fields.
std::vector<ReadRecord> AllRecords(const std::vector<int16_t>& types, size_t fields = 1);
// RecordStoreNew and RecordStoreUpdate of 1-byte fields holding the texts.
int16_t NewRecord(int16_t type, const std::string& name, const std::vector<std::string>& values);
int16_t UpdateRecord(int16_t type, const std::string& name, const std::vector<std::string>& values);
// Copies a store's three files to another base path.
void CopyStore(const std::string& from, const std::string& to);

// The base path of a store in the test's own folder.
std::string StoreBase(const std::string& name = "store");
std::vector<uint8_t> ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
bool FileExists(const std::string& path);

// Reads every record of a store's files in key order by walking the tree
// from its root; fails the test on anything the format does not allow.
std::vector<ReadRecord> ReadStoreIndependently(const std::string& base);

// Builds store files byte by byte from the format's tables.
struct FixtureEntry {
  int32_t pointer;
  int16_t type;
  std::string name;  // ignored for the sentinel (type 32767)
};
std::vector<uint8_t> IndexBlockBytes(int32_t brec, uint8_t level,
                                     const std::vector<FixtureEntry>& entries);
std::vector<uint8_t> IndexHeaderBlock(int16_t numBl, int32_t root, int32_t freeList);
// A data block with slots (offsets, -1 free) and bytes at given offsets.
std::vector<uint8_t> DataBlockBytes(const std::vector<int16_t>& slots,
                                    const std::vector<std::pair<int, std::vector<uint8_t>>>& at);
// A final piece of fields, or a continued one with its link.
std::vector<uint8_t> PieceBytes(const std::vector<std::string>& chunks, bool continued = false,
                                int32_t link = 0, const std::vector<bool>& goesOn = {});
std::vector<uint8_t> InfBytes(const std::vector<int16_t>& used);
void Append(std::vector<uint8_t>& to, const std::vector<uint8_t>& bytes);

}  // namespace dictionary::testing
