/*
 * Turns typed records into JSON requests and the text of the answers back into records. The
 * templates wrap the caller's reply with ReadAs, then leave the sending to the untyped GetRequest
 * and PostRequest.
 */
#pragma once

#include "backend/reply.h"
#include "framework/core/base/singleton.h"

namespace tovake {

// Declared only, since this header uses it just by reference.
struct HttpRequest;

// The client of the development web API, which can stand in for the friend functions.
class NetworkWebRequest : public Singleton<NetworkWebRequest> {
 public:
  template <class T>
  using Reply = BackendModule::TextReply<T>;

  static void Describe(Type<NetworkWebRequest>& type);

  template <class T>
  void CallGetRequest(const std::string& functionName, const JsonRecord auto& req, Reply<T> reply) {
    GetRequest(functionName, ToJsonText(req), ReadAs(reply));
  }
  template <class T>
  void CallPostRequest(const std::string& functionName, const JsonRecord auto& req, Reply<T> reply) {
    PostRequest(functionName, ToJsonText(req), ReadAs(reply));
  }

  void GetRequest(const std::string& functionName, const std::string& body, Reply<std::string> reply);
  void PostRequest(const std::string& functionName, const std::string& body, Reply<std::string> reply);

  std::string _debugUrl;  // ends in "/api/"

 private:
  // Adapts a typed reply to the text that Send delivers. Text that cannot be read as a T becomes a
  // failure, so the caller hears of it like any other error. The owner and the error callback pass
  // through unchanged.
  template <class T>
  static Reply<std::string> ReadAs(Reply<T> reply) {
    const auto read = [reply](const std::string& text) {
      const std::optional<T> record = FromJsonText<T>(text);
      record ? reply.Succeed(*record) : reply.Fail("The answer could not be read.");
    };
    return {reply.owner, read, reply.onErrorCallback};
  }

  void Send(const HttpRequest& request, Reply<std::string> reply);
};

}  // namespace tovake
