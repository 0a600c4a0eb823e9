/*
 * Keeps one private scrap of text and moves bytes between it, text blocks and the system
 * clipboard. Cut, copy and paste touch only the scrap; the import and export functions carry its
 * text from and to the clipboard as CF_TEXT, through the store's conversions. The scrap is a
 * shared memory block plus a separate length, and both must change together. Saving wraps the
 * scrap in a text block of its own, which restoring copies back and disposes of.
 */
#include "engine/text_clipboard.h"

#include <algorithm>
#include <cstring>

#include "engine/text_block.h"
#include "engine/text_editing.h"
#include "engine/text_layout.h"
#include "platform/kernel/kernel.h"
#include "platform/user/user.h"
#include "store/memory_blocks.h"
#include "store/utility.h"

namespace engine {

namespace {

using F = TextBlockField;

constexpr uint32_t kMinimumScrap = 128;
store::BlockHandle g_scrap = 0;
// Bytes of the scrap in use; the block itself is usually larger, so its handle size says nothing
// about the text.
int32_t g_scrapLength = 0;

// Fits the block to exactly the size asked for, but at least 128 bytes: 300 gives 300, and a later
// 10 shrinks it to 128. Success is judged by reading the size back after the resize.
bool EnsureScrap(uint32_t size) {
  size = std::max(size, kMinimumScrap);
  if (g_scrap == 0) {
    g_scrap = store::AllocHandle(size);
    return g_scrap != 0;
  }
  if (store::GetHandleSize(g_scrap) == size) return true;
  store::ResizeHandle(g_scrap, size);
  return store::GetHandleSize(g_scrap) == size;
}

uint8_t* ScrapBytes() {
  return g_scrap ? static_cast<uint8_t*>(store::GetHandleData(g_scrap)) : nullptr;
}

// The frame window, the clipboard's owner; any top-level window will do
// when the frame is not known.
win::HWND ClipboardOwner() { return win::GetActiveWindow(); }

}  // namespace

void InitTextEditing() {
  InitLineCache();
  if (g_scrap == 0) EnsureScrap(kMinimumScrap);
  g_scrapLength = 0;
}

int16_t AllocTextScrap() {
  InitTextEditing();
  return g_scrap != 0 ? 1 : 0;
}

// Clearing the handle makes a second call harmless and lets EnsureScrap allocate afresh later.
void FreeTextScrap() {
  if (g_scrap != 0) store::FreeHandle(g_scrap);
  g_scrap = 0;
  g_scrapLength = 0;
}

// The handle can be replaced by an import, so fetch it again rather than keep it.
store::BlockHandle GetTextScrap() { return g_scrap; }
int32_t GetTextScrapLength() { return g_scrapLength; }

void EmptyTextScrap() {
  g_scrapLength = 0;
  EnsureScrap(kMinimumScrap);
}

bool SetTextScrap(const uint8_t* text, int32_t length) {
  if (length <= 0) {
    EmptyTextScrap();
    return true;
  }
  uint32_t size = static_cast<uint32_t>(length);
  // Grows only: 200 bytes put into a 300-byte block leave it at 300. EmptyTextScrap is what brings
  // it back to 128.
  if (g_scrap == 0 || store::GetHandleSize(g_scrap) < size) {
    if (!EnsureScrap(size)) return false;
  }
  std::memmove(ScrapBytes(), text, size);
  g_scrapLength = length;
  return true;
}

void CopyToTextScrap(store::BlockHandle block) {
  if (block == 0) return;
  int16_t start = GetTextBlockField(block, F::SelStart);
  int16_t end = GetTextBlockField(block, F::SelEnd);
  // Without a selection the previous scrap text is dropped, not kept. With SelStart 3 and SelEnd
  // 8, the 5 bytes from offset 3 are taken.
  if (end <= start) {
    EmptyTextScrap();
  } else {
    SetTextScrap(TextChars(block) + start, end - start);
  }
  InvalidateTextBlock(block);
}

void CutToTextScrap(store::BlockHandle block) {
  if (block == 0) return;
  int16_t start = GetTextBlockField(block, F::SelStart);
  int16_t end = GetTextBlockField(block, F::SelEnd);
  if (end <= start) {
    EmptyTextScrap();
    return;
  }
  // The selection is removed only once the scrap holds its text, so a failed allocation loses
  // nothing from the block.
  if (!SetTextScrap(TextChars(block) + start, end - start)) return;
  ClearTextSelection(block);
}

void PasteTextScrap(store::BlockHandle block) {
  if (block == 0 || !CanAddText(block, g_scrapLength, true)) return;
  if (GetTextBlockField(block, F::SelStart) > GetTextBlockField(block, F::SelEnd)) return;
  if (g_scrapLength == 0) {
    ReplaceTextSelection(block, nullptr, 0);
    return;
  }
  // The scrap may move while the text grows: paste from a copy.
  std::vector<uint8_t> copy(ScrapBytes(), ScrapBytes() + g_scrapLength);
  ReplaceTextSelection(block, copy.data(), static_cast<int32_t>(copy.size()));
}

// Returns 0 on success and 1 on failure, the reverse of AllocTextScrap.
int16_t ImportClipboardText() {
  if (!win::OpenClipboard(ClipboardOwner())) return 1;
  win::HANDLE data = win::GetClipboardData(win::CF_TEXT);
  if (data == 0) {
    win::CloseClipboard();
    return 1;
  }
  auto global = static_cast<win::HGLOBAL>(data);
  const char* text = static_cast<const char*>(win::GlobalLock(global));
  if (text == nullptr) {
    win::CloseClipboard();
    return 1;
  }
  // The text ends at its zero, and never beyond the block that holds it.
  uint32_t size = win::GlobalSize(global);
  uint32_t n = static_cast<uint32_t>(strnlen(text, size));
  // Text offsets and lengths in a block are 16-bit, so longer clipboard text is cut at 32767
  // bytes.
  n = std::min<uint32_t>(n, INT16_MAX);
  if (!EnsureScrap(n)) {
    win::GlobalUnlock(global);
    win::CloseClipboard();
    return 1;
  }
  if (n > 0) std::memcpy(ScrapBytes(), text, n);
  win::GlobalUnlock(global);
  win::CloseClipboard();
  int32_t length = static_cast<int32_t>(n);
  store::BlockHandle converted = g_scrap;
  // The conversion may hand back another block and another length, so both are taken over before
  // the size is fitted again.
  if (store::ConvertImportedText(&converted, &length)) g_scrap = converted;
  g_scrapLength = length;
  EnsureScrap(static_cast<uint32_t>(std::max(length, 0)));
  return 0;
}

int16_t ExportClipboardText() {
  if (!win::OpenClipboard(ClipboardOwner())) return 1;
  store::BlockHandle converted = 0;
  int32_t length = g_scrapLength;
  if (g_scrap == 0 || !store::ConvertExportedText(&converted, &length, g_scrap) || converted == 0) {
    win::CloseClipboard();
    return 1;
  }
  // One byte more than the text, for the closing zero that CF_TEXT requires.
  win::HGLOBAL global = win::GlobalAlloc(win::GMEM_MOVEABLE, static_cast<win::DWORD>(length + 1));
  if (global == 0) {
    store::FreeHandle(converted);
    win::CloseClipboard();
    return 1;
  }
  char* out = static_cast<char*>(win::GlobalLock(global));
  if (length > 0) std::memcpy(out, store::GetHandleData(converted), static_cast<size_t>(length));
  out[length] = '\0';
  win::GlobalUnlock(global);
  // Emptied only when the new data is ready, so the earlier failures leave the clipboard's
  // contents alone. Once SetClipboardData accepts the memory the system owns it, which is why it
  // is not freed here.
  win::EmptyClipboard();
  win::SetClipboardData(win::CF_TEXT, global);
  win::CloseClipboard();
  store::FreeHandle(converted);
  return 0;
}

// The caller owns the returned block, laid out and with all its text selected; an empty scrap
// gives 0.
store::BlockHandle NewTextBlockFromScrap() {
  if (g_scrapLength <= 0) return 0;
  store::Rect r{0, 0, 20, 20};
  store::BlockHandle block = NewTextBlock(r, r);
  if (block == 0) return 0;
  if (!SetTextBlockText(block, ScrapBytes(), g_scrapLength)) {
    DisposeTextBlock(block);
    return 0;
  }
  RewrapTextBlock(block);
  SetTextBlockField(block, F::SelStart, 0);
  SetTextBlockField(block, F::SelEnd, static_cast<int16_t>(g_scrapLength));
  return block;
}

// No layout or selection here, since the block only carries the bytes until RestoreTextScrap.
store::BlockHandle SaveTextScrap() {
  if (g_scrapLength <= 0) return 0;
  store::Rect r{0, 0, 20, 20};
  store::BlockHandle saved = NewTextBlock(r, r);
  if (saved == 0) return 0;
  if (!SetTextBlockText(saved, ScrapBytes(), g_scrapLength)) {
    DisposeTextBlock(saved);
    return 0;
  }
  return saved;
}

// Consumes the saved block, so its handle must not be used again. 0, which SaveTextScrap gives for
// an empty scrap, empties the scrap.
void RestoreTextScrap(store::BlockHandle saved) {
  if (saved == 0) {
    EmptyTextScrap();
    return;
  }
  SetTextScrap(TextChars(saved), GetTextBlockField(saved, F::Length));
  DisposeTextBlock(saved);
}

}  // namespace engine
