// Test hook of the machine's printer list.
#pragma once

namespace win::testing {

// How many times the print system has been asked for its printers.
int PrintSystemAsks();

}  // namespace win::testing
