// What the shell offers the method layer beside the engine's call
// interface: for now the setters of the two hooks the text variables call.
#pragma once

#include "engine/text_variables.h"

namespace shell {

// Installs the method layer's resolver of variable names the engine does
// not know; null removes it.
void SetResolveTextVariableHook(engine::ResolveTextVariableFn hook);
// Installs the method layer's drawer of picture variables; null removes it.
void SetDrawVariablePictureHook(engine::DrawVariablePictureFn hook);

}  // namespace shell
