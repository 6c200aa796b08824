/*
 * Parses the token endpoints' success body without exceptions. It walks data, then tokens, then
 * the two strings, and stops at the first missing or mistyped member. The message names only
 * members and types, never values.
 */
#include "commands/auth/token_answer.hpp"

#include <nlohmann/json.hpp>

namespace palvinor {
namespace {

using Json = nlohmann::json;

// The member `name` of `object` if it has the wanted type; otherwise the
// reason it does not.
Result<const Json*> member(const Json& object, const char* name, Json::value_t type) {
  auto found = object.find(name);
  if (found == object.end()) {
    return Result<const Json*>::failure(std::string("missing member ") + name);
  }
  // The type must match exactly: an accessToken of null gives "member accessToken must be string,
  // not null".
  if (found->type() != type) {
    return Result<const Json*>::failure(std::string("member ") + name + " must be " +
                                        Json(type).type_name() + ", not " + found->type_name());
  }
  // The pointer refers into `object`, so it is valid only while that JSON value lives.
  return Result<const Json*>::success(&*found);
}

}  // namespace

Result<Tokens> parseTokenAnswer(std::string_view body) {
  // allow_exceptions is false, so invalid input becomes a discarded value instead of throwing.
  const Json answer = Json::parse(body, nullptr, false);
  if (answer.is_discarded()) return Result<Tokens>::failure("the answer is not valid JSON");
  // Valid JSON of another kind, such as an array, is rejected by its type name.
  if (!answer.is_object()) {
    return Result<Tokens>::failure(std::string("the answer must be object, not ") +
                                   answer.type_name());
  }
  auto data = member(answer, "data", Json::value_t::object);
  if (!data.ok()) return Result<Tokens>::failure(data.error());
  auto tokens = member(*data.value(), "tokens", Json::value_t::object);
  if (!tokens.ok()) return Result<Tokens>::failure(tokens.error());
  auto access = member(*tokens.value(), "accessToken", Json::value_t::string);
  if (!access.ok()) return Result<Tokens>::failure(access.error());
  auto refresh = member(*tokens.value(), "refreshToken", Json::value_t::string);
  if (!refresh.ok()) return Result<Tokens>::failure(refresh.error());
  return Result<Tokens>::success(
      {access.value()->get<std::string>(), refresh.value()->get<std::string>()});
}

}  // namespace palvinor
