// Memory blocks and handles: the three kinds of memory every variable-size
// piece of engine data lives in.
//
// - BlockHandle: a resizable block of at most 65,504 bytes behind a 32-bit
//   handle whose value is always above 0xFFFF, with a last-error code.
// - DataHandle: a BlockHandle for small data, or a moveable global block
//   with a 4-byte size prefix once the data outgrows a block handle.
// - FarBuffer: a fixed, zero-filled global block addressed by its pointer.
//
// Block data is carved from sub-heaps (global segments of 65,504 bytes run
// as local heaps) so that thousands of small blocks share few global
// handles; [Debug] LocalHeaps=0 turns them off for diagnosis.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace store {

constexpr uint32_t kMaxBlockSize = 65504;
constexpr uint32_t kMaxSmallDataSize = 20000;
constexpr uint16_t kDescriptorInUse = 1093;
constexpr int kDescriptorsPerPool = 1000;
constexpr uint32_t kSubHeapSize = 65504;

// Last-error codes of the handle operations.
constexpr int16_t kMemOk = 0;
constexpr int16_t kMemOutOfMemory = -108;
constexpr int16_t kMemNullHandle = -109;

// The record a BlockHandle stands for.
struct BlockDescriptor {
  void* data;             // valid for the block's life; moved only by a resize
  uint32_t size;          // the size asked for (0 allowed)
  uint16_t localHandle;   // the data's local handle in its sub-heap; 0 = global block
  uint16_t inUseMark;     // kDescriptorInUse while allocated
  uint16_t lockFlag;      // 1 after LockHandle, 0 after UnlockHandle
  // The sub-heap holding the data, as its place in the sub-heap list plus
  // 1 (0 with a global block): freeing and resizing go straight to it
  // instead of looking the segment up from the data's address.
  uint16_t subHeap;
};

// ---- Layer life ----
// Creates the first descriptor pool and reads [Debug] LocalHeaps (default 1).
// Safe to call again: the layer starts once.
int16_t InitHandleLayer();
// Whether block data is carved from sub-heaps.
bool UsingLocalHeaps();
// Tests only (the switch is otherwise read once at start-up): where new
// blocks come from. Existing blocks keep working either way, since each
// block's descriptor says where its data lives.
void SetLocalHeapsForTesting(bool on);
namespace detail {
// What a handle lookup needs of the layer: the address of each descriptor
// pool, by pool number less 1. Pools are never freed nor moved.
struct DescriptorPools {
  uint32_t count = 0;
  BlockDescriptor* const* pools = nullptr;
};
extern DescriptorPools g_descriptorPools;
}  // namespace detail

// Where a handle's descriptor lies, in use or not, without reading it:
// null for null and malformed handles.
inline BlockDescriptor* DescriptorSlot(BlockHandle h) {
  const uint32_t pool = h >> 16;
  const uint32_t slot = h & 0xFFFF;
  const detail::DescriptorPools& p = detail::g_descriptorPools;
  if (pool == 0 || pool > p.count || slot >= static_cast<uint32_t>(kDescriptorsPerPool))
    return nullptr;
  return &p.pools[pool - 1][slot];
}

// The descriptor a handle stands for; null for null, malformed or freed
// handles. Inline: the engine looks handles up for every field it reads.
inline BlockDescriptor* GetBlockDescriptor(BlockHandle h) {
  BlockDescriptor* d = DescriptorSlot(h);
  return d != nullptr && d->inUseMark == kDescriptorInUse ? d : nullptr;
}

// ---- Handle operations ----
// For a run of many allocations and frees on one thread that waits on no
// other (a file's records being read): the heaps' lock is taken once for
// the run rather than once for each block. Other threads wait until it
// ends.
class BlockRunHold {
 public:
  BlockRunHold();
  ~BlockRunHold();
  BlockRunHold(const BlockRunHold&) = delete;
  BlockRunHold& operator=(const BlockRunHold&) = delete;
};

BlockHandle AllocHandle(uint32_t n);
// AllocHandle for a caller that writes every byte of the block at once:
// the bytes are not zero-filled first and read as whatever they were.
BlockHandle AllocUnclearedHandle(uint32_t n);
// Tests only: from now on every uncleared block is filled with `fill`
// (0-255) as it is handed out, so that a byte its caller leaves unwritten
// shows; -1 goes back to leaving the bytes as they were.
void SetUnclearedFillForTesting(int fill);
void FreeHandle(BlockHandle h);
uint32_t GetHandleSize(BlockHandle h);
void ResizeHandle(BlockHandle h, uint32_t n);
int16_t LockHandle(BlockHandle h);    // nonzero when h is not null
int16_t UnlockHandle(BlockHandle h);  // nonzero when h is not null
int16_t GetLastMemError();
// The data pointer of a handle (null for a null handle), without locking.
inline void* GetHandleData(BlockHandle h) {
  BlockDescriptor* d = GetBlockDescriptor(h);
  return d ? d->data : nullptr;
}
// The descriptor of a handle (null for null, malformed or freed handles),
// leaving the last error as GetHandleSize does: one lookup for callers that
// want both the size and the data.
BlockDescriptor* ExamineHandle(BlockHandle h);
// Replaces *h by a copy of its block; the block passed in is untouched.
// 0, or -108 when the copy cannot be allocated.
int16_t CopyHandle(BlockHandle* h);

// ---- Data handles ----
DataHandle AllocDataBlock(uint32_t n);
// AllocDataBlock for a caller that writes every byte at once, as
// AllocUnclearedHandle (a global block is zero-filled all the same).
DataHandle AllocUnclearedDataBlock(uint32_t n);
void* LockDataBlock(DataHandle h);
void UnlockDataBlock(DataHandle h);
void FreeDataBlock(DataHandle h);
uint32_t GetDataBlockSize(DataHandle h);
// The handle that now holds the data (possibly a different one), or 0 when
// the resize failed and the old handle is left intact.
DataHandle ResizeDataBlock(DataHandle h, uint32_t n);
inline bool IsBlockHandle(DataHandle h) { return h > 0xFFFF; }

// ---- Far buffers ----
void* AllocFar(uint32_t n);
void FreeFar(void* p);
void* ReallocFar(void* p, uint32_t n);
uint32_t GetFarBufferSize(const void* p);
void MoveHugeMemory(const void* source, void* destination, uint32_t n);

// ---- Entry points the method layer calls ----
void* AllocFarBuffer(uint32_t n);
void FreeFarBuffer(void* p);
void* ReallocFarBuffer(void* p, uint32_t n);
DataHandle AllocDataHandle(uint32_t n);
DataHandle ResizeDataHandle(DataHandle h, uint32_t n);
void* LockDataHandle(DataHandle h);
void UnlockDataHandle(DataHandle h);
void FreeDataHandle(DataHandle h);
uint32_t GetDataHandleSize(DataHandle h);
void* FillBytes(void* pointer, uint16_t count, uint8_t value);
int32_t CompareBytes(const void* a, const void* b, uint32_t count);
// Reads up to *count bytes: 1 on success, also at the end of the file (where
// *count becomes 0); 0 on a read error.
int16_t ReadFileBytes(int16_t file, void* buffer, uint32_t* count);
// Writes count bytes: 0, -34 for a short write, -36 for an I/O error.
int16_t WriteFileBytes(int16_t file, const void* buffer, uint32_t count);

// ---- Diagnostics for tests and the about box ----
uint32_t CountDescriptorPools();
uint32_t CountSubHeaps();

}  // namespace store

namespace store {

// ---- Reads for walks ----
// The data of a handle's block when the block holds at least `bytes` bytes;
// null for null, malformed and freed handles and for shorter blocks. The
// lookup ExamineHandle makes, but inline and leaving the last error alone: a
// walk that reads the blocks of thousands of objects sets the last error
// once, at its end, by ExamineHandle of the last handle it read.
inline const void* PeekHandleData(BlockHandle h, uint32_t bytes) {
  const BlockDescriptor* d = GetBlockDescriptor(h);
  return d != nullptr && d->size >= bytes ? d->data : nullptr;
}

}  // namespace store
