/*
 * Calls a wire's method through its MethodInfo, with a constant packed as the only argument.
 */
#include "platform/data/wiring.h"

#include "platform/data/type_info.h"

namespace tovake {

void Binding::Call(PackedArguments arguments, void* result) const {
  void* const constantArgument = constant.get();
  method->call(*target, constant ? &constantArgument : arguments, result);
}

}  // namespace tovake
