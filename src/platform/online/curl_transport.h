#pragma once

#include <chrono>
#include <memory>

#include "platform/online/http_transport.h"

namespace tovake {

// How long a quitting program waits for its last requests.
constexpr std::chrono::milliseconds kFlushTime{700};

// Requests through libcurl, which is loaded by the first call: TLS, proxies and names looked up on the network. None
// when libcurl is not installed.
std::unique_ptr<HttpTransport> MakeCurlTransport();

}  // namespace tovake
