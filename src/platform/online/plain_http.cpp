/*
 * Speaks HTTP/1.1 over non-blocking sockets, moved along by repeated calls to Work.
 * HttpAddress::Direct picks the URLs that can be served this way, and Send turns a request into
 * text and an exchange. Work polls the sockets, then Advance takes each exchange through looking
 * up, connecting, writing and reading as far as it can go without waiting. End puts the response
 * into `ended`, where TakeEnded collects it. A connection left reusable by a whole answer moves to
 * `idle`, from which Connect takes it for a later request to the same origin.
 */
#include "platform/online/plain_http.h"

#include <fmt/core.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace tovake {
namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr size_t kMaxAnswerBytes = HttpTransport::kMaxAnswerBytes;
// Limits the bytes held while the blank line that ends the head has not come.
constexpr size_t kMaxHeadBytes = 64 * 1024;
// Sooner than the service closes an idle connection, so that a request seldom races with that.
constexpr auto kLongestIdle = std::chrono::seconds(20);
constexpr size_t kReadPiece = 16 * 1024;
// Connections kept beyond the few that a program has under way at once would only tie up the service's.
constexpr size_t kMostKept = 8;

// Returns the addresses in the resolver's order, which is the order Connect tries them in, and an
// empty list on failure. With AI_NUMERICHOST it only parses a literal address and asks no name
// server, so it may run on the caller's thread.
PlainHttp::Endpoints Lookup(const std::string& host, const std::string& port, int flags) {
  addrinfo hints{.ai_flags = flags | AI_NUMERICSERV, .ai_family = AF_UNSPEC, .ai_socktype = SOCK_STREAM};
  addrinfo* found = nullptr;
  PlainHttp::Endpoints endpoints;
  if (getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0) return endpoints;
  for (const addrinfo* each = found; each; each = each->ai_next) {
    PlainHttp::Endpoint& endpoint = endpoints.emplace_back();
    std::memcpy(&endpoint.address, each->ai_addr, each->ai_addrlen);
    endpoint.size = each->ai_addrlen;
  }
  freeaddrinfo(found);
  return endpoints;
}

// Expects an IPv6 host without its brackets, as Direct stores it.
bool IsLoopback(std::string_view host) { return host == "localhost" || host.starts_with("127.") || host == "::1"; }

bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

// For header names and values compared without regard to case. The cast is needed because
// std::tolower is undefined for negative chars.
std::string Lowercase(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

HttpResponse Failed(HttpResult result, std::string error) { return {.result = result, .error = std::move(error)}; }

}  // namespace

std::optional<HttpAddress> HttpAddress::Direct(const std::string& url) {
  constexpr std::string_view kScheme = "http://";
  if (!url.starts_with(kScheme)) return std::nullopt;
  const std::string_view rest = std::string_view(url).substr(kScheme.size());
  const size_t authorityEnd = std::min(rest.find_first_of("/?#"), rest.size());
  const std::string_view authority = rest.substr(0, authorityEnd);
  if (authority.empty() || authority.find('@') != std::string_view::npos) return std::nullopt;

  HttpAddress address;
  std::string_view portText;
  if (authority.starts_with('[')) {
    const size_t close = authority.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    address.host = authority.substr(1, close - 1);
    if (close + 1 < authority.size()) {
      if (authority[close + 1] != ':') return std::nullopt;
      portText = authority.substr(close + 2);
    }
  } else {
    const size_t colon = authority.find(':');
    address.host = authority.substr(0, colon);
    if (colon != std::string_view::npos) portText = authority.substr(colon + 1);
  }
  int port = 80;
  if (!portText.empty()) {
    const auto [end, error] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
    if (error != std::errc() || end != portText.data() + portText.size() || port < 1 || port > 65535) {
      return std::nullopt;
    }
  }
  if (address.host.empty()) return std::nullopt;
  address.port = std::to_string(port);

  std::string_view target = rest.substr(authorityEnd);
  target = target.substr(0, target.find('#'));
  address.target = target.starts_with('/') ? std::string(target) : "/" + std::string(target);

  // Such a proxy is followed as libcurl would follow it, names it leaves out included.
  if (!IsLoopback(address.host)) {
    // Only the lowercase http_proxy counts, since libcurl ignores HTTP_PROXY in capitals. Loopback
    // hosts skip this check and stay direct whatever is set.
    for (const char* setting : {"http_proxy", "ALL_PROXY", "all_proxy"}) {
      const char* value = std::getenv(setting);
      if (value && *value) return std::nullopt;
    }
  }
  return address;
}

PlainHttp::~PlainHttp() {
  for (Exchange& exchange : exchanges) Close(exchange.socket);
  for (Idle& kept : idle) Close(kept.socket);
}

void PlainHttp::Send(Id id, const HttpAddress& address, const HttpRequest& request) {
  Exchange& exchange = exchanges.emplace_back();
  exchange.id = id;
  exchange.method = request.method;
  // Direct cuts other hosts at their first colon, so a colon here means an IPv6 literal. It gets
  // its brackets back, because the origin serves both as the Host header and as the key for
  // finding kept connections.
  const bool isV6 = address.host.find(':') != std::string::npos;
  exchange.origin = fmt::format("{}{}{}:{}", isV6 ? "[" : "", address.host, isV6 ? "]" : "", address.port);

  // A space would shift the fields of the request line, and a line break would start a new header
  // line.
  bool isUnsafe = HasLineBreak(request.method) || HasLineBreak(address.target) ||
                  request.method.find(' ') != std::string::npos || address.target.find(' ') != std::string::npos;
  std::string& text = exchange.request;
  text = fmt::format("{} {} HTTP/1.1\r\nHost: {}\r\nAccept: */*\r\n", request.method, address.target, exchange.origin);
  for (const auto& [name, value] : request.headers) {
    isUnsafe |= HasLineBreak(name) || HasLineBreak(value) || name.find(':') != std::string::npos;
    text += fmt::format("{}: {}\r\n", name, value);
  }
  // A POST or PUT without a body still states a length of 0, so that the server need not guess
  // whether one follows.
  if (request.body || request.method == "POST" || request.method == "PUT") {
    text += fmt::format("Content-Length: {}\r\n", request.body ? request.body->size() : 0);
  }
  text += "\r\n";
  if (request.body) text += *request.body;
  // Reported through `ended` like other failures, so the caller has one place to look. No socket
  // is open yet.
  if (isUnsafe) {
    ended.emplace_back(id,
                       Failed(HttpResult::ConnectionError, "The request holds a line break or space where it may not"));
    exchanges.pop_back();
    return;
  }

  Endpoints numeric = Lookup(address.host, address.port, AI_NUMERICHOST);
  if (!numeric.empty()) {
    exchange.endpoints = std::move(numeric);
    exchange.stage = Exchange::Stage::Connecting;
  } else {
    // A lookup can take seconds; its thread holds nothing of this one's, so that a cancelled request leaves at once.
    std::packaged_task<Endpoints()> task([host = address.host, port = address.port] { return Lookup(host, port, 0); });
    // Unlike one from std::async, this future does not block when destroyed, so dropping the
    // exchange leaves the thread to finish alone.
    exchange.lookup = task.get_future();
    std::thread(std::move(task)).detach();
  }
  // Takes the first steps at once. This may already end and erase the exchange, so the reference
  // must not be used afterwards.
  Work();
}

// Looks among both ended and running exchanges, so no response for this id comes out later. The
// connection is closed rather than kept, as its answer could still arrive and be taken for the
// next one's.
void PlainHttp::Cancel(Id id) {
  std::erase_if(ended, [&](const auto& entry) { return entry.first == id; });
  exchanges.remove_if([&](Exchange& exchange) {
    if (exchange.id != id) return false;
    Close(exchange.socket);
    return true;
  });
}

PlainHttp::Finished PlainHttp::TakeEnded() { return std::exchange(ended, {}); }

// Returns how many exchanges are still under way; Flush in the network transport loops until that
// is 0.
size_t PlainHttp::Work(std::chrono::milliseconds wait) {
  std::vector<pollfd> sockets;
  bool isLookingUp = false;
  for (const Exchange& exchange : exchanges) {
    isLookingUp |= exchange.stage == Exchange::Stage::LookingUp;
    if (exchange.socket >= 0) {
      const short events = exchange.stage == Exchange::Stage::Reading ? POLLIN : POLLOUT;
      sockets.push_back({.fd = exchange.socket, .events = events, .revents = 0});
    }
  }
  // A lookup has no socket that could wake poll, so a wait of 20 ms becomes 5 ms to notice its end
  // soon.
  if (isLookingUp) wait = std::min(wait, std::chrono::milliseconds(5));
  if (!sockets.empty() || wait.count() > 0) {
    poll(sockets.data(), sockets.size(), static_cast<int>(wait.count()));
  }
  // Relies on both loops visiting the exchanges in the same order and on no socket changing in
  // between.
  auto polled = sockets.begin();
  for (Exchange& exchange : exchanges) exchange.events = exchange.socket >= 0 ? (polled++)->revents : 0;
  std::erase_if(exchanges, [&](Exchange& exchange) { return Advance(exchange); });
  return exchanges.size();
}

// Returns true once the response is recorded and the exchange can be erased. The stages fall
// through, so one call may go from a finished lookup to reading.
bool PlainHttp::Advance(Exchange& exchange) {
  using Stage = Exchange::Stage;
  if (exchange.stage == Stage::LookingUp) {
    if (exchange.lookup.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
    exchange.endpoints = exchange.lookup.get();
    exchange.stage = Stage::Connecting;
    if (exchange.endpoints.empty())
      return End(exchange, Failed(HttpResult::ConnectionError, "No address was found for its name"));
  }
  if (exchange.stage == Stage::Connecting) {
    if (exchange.socket < 0) Connect(exchange);
    if (exchange.socket < 0)
      return End(exchange, Failed(HttpResult::ConnectionError, std::strerror(exchange.lastError)));
  }
  // Tested again because Connect moves straight to Writing when it finds a kept connection.
  if (exchange.stage == Stage::Connecting) {
    if (!(exchange.events & (POLLOUT | POLLERR | POLLHUP))) return false;
    int error = 0;
    socklen_t size = sizeof(error);
    // The outcome of a non-blocking connect is read here once poll reports the socket. On an error
    // the recursive call tries the next endpoint, and it ends when none is left.
    getsockopt(exchange.socket, SOL_SOCKET, SO_ERROR, &error, &size);
    if (error != 0) {
      exchange.lastError = error;
      Close(exchange.socket);
      return Advance(exchange);
    }
    exchange.stage = Stage::Writing;
  }
  if (exchange.stage == Stage::Writing && !Write(exchange)) return true;
  return exchange.stage == Stage::Reading && Read(exchange);
}

// Leaves a socket in the exchange, or -1 when the endpoints have run out, with the reason in
// lastError.
void PlainHttp::Connect(Exchange& exchange) {
  const auto now = SteadyClock::now();
  std::erase_if(idle, [&](Idle& kept) {
    char byte = 0;
    // A kept connection that is readable has been closed by the service, or says what was never asked.
    const bool isGone = now - kept.since > kLongestIdle || recv(kept.socket, &byte, 1, MSG_PEEK | MSG_DONTWAIT) >= 0;
    if (isGone) Close(kept.socket);
    return isGone;
  });
  const auto kept =
      std::find_if(idle.rbegin(), idle.rend(), [&](const Idle& each) { return each.origin == exchange.origin; });
  if (kept != idle.rend()) {
    exchange.socket = kept->socket;
    exchange.isKept = true;
    exchange.stage = Exchange::Stage::Writing;
    // A reverse iterator's base is one element further on: for the last element, base() is end(),
    // and the base of the next iterator is the element itself.
    idle.erase(std::next(kept).base());
    return;
  }
  exchange.isKept = false;
  // The index moves on before each attempt, so a later call resumes with the next endpoint instead
  // of repeating a failed one.
  while (exchange.nextEndpoint < exchange.endpoints.size()) {
    const Endpoint& endpoint = exchange.endpoints[exchange.nextEndpoint++];
    exchange.socket = socket(endpoint.address.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (exchange.socket < 0) {
      exchange.lastError = errno;
      continue;
    }
    if (connect(exchange.socket, reinterpret_cast<const sockaddr*>(&endpoint.address), endpoint.size) == 0 ||
        errno == EINPROGRESS) {
      // Clears what poll said of an earlier socket, so that Advance waits for news of this one.
      exchange.events = 0;
      return;
    }
    exchange.lastError = errno;
    Close(exchange.socket);
  }
}

// Returns false only when the exchange is over. With a full socket buffer it returns true, still
// in Writing, and `sent` marks where the next call resumes. MSG_NOSIGNAL turns a write to a closed
// connection into an error instead of a SIGPIPE.
bool PlainHttp::Write(Exchange& exchange) {
  while (exchange.sent < exchange.request.size()) {
    const ssize_t sent = send(exchange.socket, exchange.request.data() + exchange.sent,
                              exchange.request.size() - exchange.sent, MSG_NOSIGNAL);
    if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
    if (sent < 0 && errno == EINTR) continue;
    // End returns false when it has started the request again, so the negation keeps that exchange
    // alive.
    if (sent <= 0) return !End(exchange, Failed(HttpResult::ConnectionError, std::strerror(errno)));
    exchange.sent += static_cast<size_t>(sent);
  }
  exchange.stage = Exchange::Stage::Reading;
  return true;
}

// Takes in what the socket has, then parses as far as the bytes allow. Returns false to wait for
// more; progress stays in the exchange between calls.
bool PlainHttp::Read(Exchange& exchange) {
  bool isClosed = false;
  for (;;) {
    // Into a piece of its own, so that only what came is copied, and not a whole piece is cleared for each read.
    std::array<char, kReadPiece> piece;
    const ssize_t got = recv(exchange.socket, piece.data(), piece.size(), 0);
    if (got > 0) {
      exchange.received.append(piece.data(), static_cast<size_t>(got));
      if (exchange.received.size() > kMaxHeadBytes + kMaxAnswerBytes) break;
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    isClosed = true;
    break;
  }

  const auto tooLong = [&] { return End(exchange, Failed(HttpResult::DataProcessingError, "The answer is too long")); };
  const auto broken = [&](const char* why) { return End(exchange, Failed(HttpResult::ConnectionError, why)); };
  std::string& text = exchange.received;
  while (!exchange.hasHead) {
    const size_t headEnd = text.find("\r\n\r\n");
    if (headEnd == std::string::npos) {
      if (text.size() > kMaxHeadBytes) return tooLong();
      return isClosed ? broken(text.empty() ? "The connection closed with no answer" : "The answer is not HTTP")
                      : false;
    }
    const std::string_view head = std::string_view(text).substr(0, headEnd);
    int status = 0;
    if (!head.starts_with("HTTP/1.") || head.size() < 12 ||
        std::from_chars(head.data() + 9, head.data() + 12, status).ptr != head.data() + 12) {
      return broken("The answer is not HTTP");
    }
    // Interim answers precede the real one and are cut away: for "HTTP/1.1 100 Continue" headEnd
    // is 21, so 25 bytes go and the loop looks for the next head.
    if (status >= 100 && status < 200) {
      text.erase(0, headEnd + 4);
      continue;
    }
    exchange.status = status;
    // In "HTTP/1.1 200" index 7 is the minor version and 9 to 11 are the status. HTTP/1.0 closes
    // unless a Connection header says keep-alive.
    exchange.closes = head[7] == '0';
    for (size_t start = head.find("\r\n"); start != std::string_view::npos;) {
      const size_t end = std::min(head.find("\r\n", start + 2), head.size());
      const std::string_view line = head.substr(start + 2, end - start - 2);
      start = end < head.size() ? end : std::string_view::npos;
      const size_t colon = line.find(':');
      if (colon == std::string_view::npos) continue;
      const std::string name = Lowercase(line.substr(0, colon));
      std::string_view value = line.substr(colon + 1);
      value.remove_prefix(std::min(value.find_first_not_of(" \t"), value.size()));
      const std::string lower = Lowercase(value);
      if (name == "content-length") {
        size_t length = 0;
        if (std::from_chars(value.data(), value.data() + value.size(), length).ptr != value.data() + value.size()) {
          return broken("The answer is not HTTP");
        }
        exchange.length = length;
      } else if (name == "transfer-encoding") {
        exchange.isChunked = lower.find("chunked") != std::string::npos;
      } else if (name == "connection") {
        exchange.closes = lower.find("close") != std::string::npos ||
                          (exchange.closes && lower.find("keep-alive") == std::string::npos);
      }
    }
    // These answers have no body even if their headers describe one. A length of 0 completes them
    // at once and keeps them out of the chunk parser.
    const bool isBodiless = status == 204 || status == 304 || exchange.method == "HEAD";
    if (isBodiless) exchange.length = 0;
    if (exchange.length && *exchange.length > kMaxAnswerBytes) return tooLong();
    exchange.bodyStart = headEnd + 4;
    exchange.hasHead = true;
  }

  const std::string_view rest = std::string_view(text).substr(exchange.bodyStart);
  std::optional<std::string> body;
  bool isExact = true;
  // "5", "hello", "0" and an empty line, each ended by CRLF, move chunkCursor to 10, 13 and 15. A
  // chunk is taken only when whole, and the cursor never goes back over it.
  if (exchange.isChunked && exchange.length != 0) {
    for (;;) {
      const std::string_view unread = rest.substr(exchange.chunkCursor);
      const size_t lineEnd = unread.find("\r\n");
      if (lineEnd == std::string_view::npos) break;
      // After the chunk of size 0, trailer lines are skipped until the empty line that completes
      // the body.
      if (exchange.isAtEnd) {
        exchange.chunkCursor += lineEnd + 2;
        if (lineEnd == 0) {
          body = std::move(exchange.body);
          isExact = exchange.bodyStart + exchange.chunkCursor == text.size();
          break;
        }
        continue;
      }
      size_t size = 0;
      const std::string_view line = unread.substr(0, lineEnd);
      const auto parsed = std::from_chars(line.data(), line.data() + line.size(), size, 16);
      if (parsed.ptr == line.data() || (parsed.ptr != line.data() + line.size() && *parsed.ptr != ';')) {
        return broken("The answer is not HTTP");
      }
      // Testing `size` alone first keeps the sums here and below from overflowing.
      if (size > kMaxAnswerBytes || exchange.body.size() + size > kMaxAnswerBytes) return tooLong();
      if (size == 0) {
        exchange.isAtEnd = true;
        exchange.chunkCursor += lineEnd + 2;
        continue;
      }
      if (unread.size() < lineEnd + 2 + size + 2) break;
      exchange.body.append(unread.substr(lineEnd + 2, size));
      exchange.chunkCursor += lineEnd + 2 + size + 2;
    }
  } else if (exchange.length) {
    if (rest.size() >= *exchange.length) {
      body = std::string(rest.substr(0, *exchange.length));
      isExact = rest.size() == *exchange.length;
    }
  } else {
    if (rest.size() > kMaxAnswerBytes) return tooLong();
    // With neither a length nor chunks, only the closing of the connection marks the end of the
    // body, so it cannot be used again.
    if (isClosed) body = std::string(rest);
    exchange.closes = true;
  }
  if (!body) return isClosed ? broken("The connection closed before the answer was whole") : false;

  // Bytes beyond the answer would be read as the start of the next one, so such a connection is
  // not kept.
  if (exchange.closes || !isExact || isClosed) {
    Close(exchange.socket);
  } else {
    if (idle.size() == kMostKept) {
      Close(idle.front().socket);
      idle.erase(idle.begin());
    }
    // The exchange gives up the socket here, so that End does not close the one just kept.
    idle.push_back({exchange.origin, std::exchange(exchange.socket, -1), SteadyClock::now()});
  }
  return End(exchange, HttpResponse::Answered(exchange.status, std::move(*body)));
}

// Returns true when the response is recorded, and false when the exchange goes on with a second
// attempt.
bool PlainHttp::End(Exchange& exchange, HttpResponse response) {
  // A kept connection that the service had closed before it answered anything, which it does to idle ones: the
  // request goes again on a new connection, once.
  if (exchange.isKept && response.result == HttpResult::ConnectionError && exchange.received.empty()) {
    Close(exchange.socket);
    // The request is written again from its first byte.
    exchange.sent = 0;
    exchange.stage = Exchange::Stage::Connecting;
    exchange.isKept = false;
    Connect(exchange);
    return false;
  }
  Close(exchange.socket);
  ended.emplace_back(exchange.id, std::move(response));
  return true;
}

// Resets the caller's variable to -1, which stands for no socket, so closing twice does nothing.
void PlainHttp::Close(int& socket) {
  if (socket >= 0) close(socket);
  socket = -1;
}

}  // namespace tovake
