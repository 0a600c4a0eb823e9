// The helpers that read the keyboard state and the error box that hands
// the focus back.
#include <gtest/gtest.h>

#include "resources/program_resources.h"
#include "store/utility.h"
#include "tests/harness/harness.h"

namespace {

// Sets the thread's key table by hand and checks the modifier record read from it, then shows an
// error box and checks who owns it and where the focus goes. Each test opens its own harness
// session, so neither sees the other's keys or windows.
TEST(ModifierKeys, TheKeyStateOfTheMessageBeingProcessed) {
  harness::Session session;
  win::BYTE keys[256] = {};
  win::SetKeyboardState(keys);
  store::ModifierRecord r{};
  EXPECT_EQ(store::GetModifierKeys(&r), 0);
  EXPECT_EQ(r.shift | r.ctrl | r.alt | r.caps, 0);
  keys[win::VK_CAPITAL] = 0x01;  // toggled, not held
  win::SetKeyboardState(keys);
  EXPECT_EQ(store::GetModifierKeys(&r), 1);
  EXPECT_EQ(r.shift, 0);
  EXPECT_EQ(r.ctrl, 0);
  EXPECT_EQ(r.alt, 0);
  EXPECT_EQ(r.caps, 1);
  keys[win::VK_SHIFT] = 0x80;
  keys[win::VK_MENU] = 0x80;
  win::SetKeyboardState(keys);
  store::GetModifierKeys(&r);
  // A held key's 0x80 byte comes back as the top bit of a 16-bit value; the cast keeps a negative
  // value from failing the comparison.
  EXPECT_EQ(static_cast<uint16_t>(r.shift), 0x8000);
  EXPECT_EQ(static_cast<uint16_t>(r.alt), 0x8000);
  EXPECT_EQ(r.ctrl, 0);
}

TEST(ErrorMessage, TheBoxBelongsToTheFocusWindowWhichGetsTheFocusBack) {
  harness::Session session;
  win::HINSTANCE instance = resources::InstallProgramResources();
  win::HWND top = win::CreateWindow("EDIT", "", win::WS_OVERLAPPEDWINDOW | win::WS_VISIBLE, 0, 0,
                                    200, 100, 0, 0, instance, nullptr);
  win::HWND child = win::CreateWindow("EDIT", "", win::WS_CHILD | win::WS_VISIBLE, 0, 0, 50, 20,
                                      top, 0, instance, nullptr);
  win::SetFocus(child);
  // The answer must be waiting before the box opens.
  harness::AnswerMessageBox("insufficient memory", win::IDOK);
  store::ShowErrorMessage(149);
  ASSERT_EQ(win::MessageBoxLog().size(), 1u);
  EXPECT_EQ(win::MessageBoxLog()[0].owner, child);
  // The mask keeps only the icon bits, so the box's buttons aren't tested.
  EXPECT_EQ(win::MessageBoxLog()[0].type & 0xF0, win::MB_ICONSTOP);
  EXPECT_EQ(win::GetFocus(), child);
}

}  // namespace
