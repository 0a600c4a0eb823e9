// Between the global allocator and the local heaps that live inside global
// segments. Not for program code.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

namespace win::detail {

// GlobalAlloc, except that the block's bytes are left as they were: for a
// caller that writes every byte of the block before anything reads it, or
// clears what it does not write. The bytes of the capacity past the size
// are cleared all the same, so that growing the block shows zeros.
HGLOBAL GlobalAllocUncleared(UINT flags, DWORD bytes);

// The current bytes of a global block and their count; null for an invalid
// or discarded handle. Does not lock. The pointer is good until the block is
// resized or freed.
BYTE* SegmentBytes(HGLOBAL segment, DWORD* size);

// A count that changes whenever the bytes of any global block may have moved
// or shrunk (a resize, a discard, a free): a pointer from SegmentBytes stays
// good while the count reads the same.
uint64_t SegmentGeneration();

// LocalFree and LocalCompact on the heap of the segment named (the data
// segment for 0), each as if that segment were the data segment for the
// one call: for a layer that keeps many heaps of its own, which would
// otherwise switch the data segment there and back around every call.
HLOCAL LocalFreeIn(HGLOBAL segment, HLOCAL mem);
UINT LocalCompactIn(HGLOBAL segment, UINT minFree);
// LocalAlloc(LPTR, bytes) in the heap of a segment other than 0, except
// that with `zero` false the block's bytes are left as they were: for a
// caller that writes every byte of the block at once.
HLOCAL LocalAllocFixedIn(HGLOBAL segment, UINT bytes, bool zero);

// The local heaps' lock, taken once for a run of many calls on this thread
// (the blocks of a file's records) instead of once for each: between
// HoldLocalHeaps and its ReleaseLocalHeaps the thread's calls find it
// theirs, other threads' calls wait. Holds nest. Only for a run that waits
// on no other thread.
void HoldLocalHeaps();
void ReleaseLocalHeaps();

// Called by GlobalFree so that a heap does not outlive its segment.
void DropLocalHeap(HGLOBAL segment);

}  // namespace win::detail
