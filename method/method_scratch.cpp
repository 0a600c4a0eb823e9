/*
 * Keeps the scratch record as one file-local object, shared by reference.
 */
#include "method/method_scratch.h"

namespace method {

namespace {
MethodScratch g_scratch{};
}

MethodScratch& GetMethodScratch() { return g_scratch; }

void ResetMethodScratch() { g_scratch = MethodScratch{}; }

}  // namespace method
