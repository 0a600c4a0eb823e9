#include "shell/method_services.h"

namespace shell {

void SetResolveTextVariableHook(engine::ResolveTextVariableFn hook) {
  engine::SetTextVariableHooks(hook, engine::GetDrawVariablePictureHook());
}

void SetDrawVariablePictureHook(engine::DrawVariablePictureFn hook) {
  engine::SetTextVariableHooks(engine::GetResolveTextVariableHook(), hook);
}

}  // namespace shell
