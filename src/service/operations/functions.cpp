// The cloud functions: game rules that the client cannot be trusted with, called by name with a table of arguments.
#include <algorithm>

#include "service/operations/operations.h"

namespace tovake::service {
namespace {

// Measured on the dumped JSON text in RunFunction.
constexpr size_t kMaxResultBytes = 512 * 1024;

struct Function {
  std::string_view name;
  Json (*run)(Call& call, const Json& arguments);
};

constexpr Function kFunctions[] = {
    {"GetMessages", GetMessages},   {"AddMessage", AddMessage},
    {"AddFriend", AddFriend},       {"GetFriendRequest", GetFriendRequest},
    {"RemoveFriend", RemoveFriend}, {"RemoveFriendRequest", RemoveFriendRequest},
    {"ClaimReward", ClaimReward},
};

}  // namespace

std::string TextArgument(const Json& arguments, const char* name) {
  // Throws a JsonError, not a Refusal; a missing argument must not pass as an empty text.
  if (!arguments[name].IsString()) throw JsonError(name + std::string(": expected a text"));
  return arguments[name].AsString();
}

wire::FunctionResult RunFunction(Call& call, const wire::RunFunction& request) {
  // Names must match exactly, and only those in the table can run.
  const auto function = std::ranges::find(kFunctions, request.function, &Function::name);
  Require(function != std::end(kFunctions), ErrorCode::NotFound, "There is no such function.");
  if (request.entity) call.RequireOwn(*request.entity);
  // The functions act for call.caller, so an id in the arguments that names someone else is
  // refused before anything runs.
  Require(TextArgument(request.arguments, "BackendIdRequest") == call.caller, ErrorCode::Forbidden,
          "You can act only for your own account.");

  Json result = function->run(call, request.arguments);
  const bool tooLarge = result.Dump().size() > kMaxResultBytes;
  // An oversized result is replaced by an empty one and flagged. That is no refusal, so what the
  // function wrote is not undone here.
  return {request.function, call.settings.clock() - call.now, tooLarge ? Json() : std::move(result), tooLarge};
}

}  // namespace tovake::service
