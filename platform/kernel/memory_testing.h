// Test hooks of the global memory manager.
//
// Out-of-memory paths cannot be reached by really exhausting memory, so tests
// tell the allocator to fail: after a number of further successful
// allocations, or when the bytes of all live blocks would pass a limit. The
// free-space figure GetFreeSpace reports can be set, so low-memory warnings
// can be tested. Call ResetMemoryTesting() when done (a fixture's TearDown).
#pragma once

#include "platform/win_types.h"

namespace win::testing {

// GetFreeSpace (and GlobalCompact) return this figure from now on.
void SetFreeSpace(DWORD bytes);
// Back to the real figure.
void ClearFreeSpace();

// After `successes` more successful GlobalAlloc/GlobalReAlloc calls (a
// GMEM_MODIFY change does not count), every further one fails until the
// faults are cleared. 0 makes the very next one fail.
void FailGlobalAllocAfter(long successes);
// An allocation or resize fails when the sizes asked for of all live blocks
// would then add up to more than `bytes`.
void SetGlobalByteLimit(DWORD bytes);
// Ends both kinds of injected failure.
void ClearGlobalAllocFaults();

// Blocks given out uncleared from now on have their bytes set to `fill`
// (its low byte), as memory used before would leave them; -1 ends it.
void SetUnclearedGlobalFill(int fill);

// Figures of the live global blocks (discarded ones count as blocks of 0).
size_t LiveGlobalBlockCount();
DWORD LiveGlobalBytes();

// Whether the local heap in `segment` is sound: its blocks tile it exactly,
// no two free blocks are neighbours, the free index matches the blocks and
// every moveable handle names a used block.
bool LocalHeapIsConsistent(HGLOBAL segment);
// The bytes of all free blocks of that heap, headers included.
UINT LocalHeapFreeBytes(HGLOBAL segment);

// Whether heaps that LocalInit makes from now on keep two of their free
// blocks (the one at their end and the one entered last) apart from the
// tree that indexes the others, as they do unless told otherwise: the two
// ways must hand out the same blocks.
void SetLocalHeapBlocksApart(bool apart);

// Clears every hook above.
void ResetMemoryTesting();

}  // namespace win::testing
