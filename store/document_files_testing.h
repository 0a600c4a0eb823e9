// For tests of the save's behaviour when the program ends in the middle of
// it: an observer told after each step, which may end the process there.
#pragma once

namespace store {

enum class SaveStep {
  Created,   // the new file exists, empty, beside the target
  Written,   // the document is written into it
  Flushed,   // it is closed and on the disk
  Replaced,  // it has the target's name
};

using SaveStepObserver = void (*)(SaveStep step);
void SetSaveStepObserver(SaveStepObserver observer);

}  // namespace store
