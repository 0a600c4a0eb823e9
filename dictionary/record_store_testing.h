// Test and benchmark switches of the record store's file layer.
#pragma once

#include <cstdint>

namespace dictionary {

// A fault at the store's n-th file write or commit-to-disk (counted from 0
// since the fault was set): a write puts only `bytes` of its bytes; then the
// process kills itself (crash) or the call reports failure. Null clears it.
struct StoreIoFault {
  uint32_t at;
  uint32_t bytes;
  bool crash;
};
void SetStoreIoFault(const StoreIoFault* fault);
// File writes and commits-to-disk since the fault (or the count) was set.
uint32_t CountStoreIo();
void ResetStoreIoCount();

// Whether commits wait for the disk (on by default). Only the benchmark's
// unsynced runs turn it off.
void SetStoreDurability(bool on);

// Unchanged blocks kept in memory per file between operations.
void SetStoreCacheBlocks(uint32_t blocks);

}  // namespace dictionary
