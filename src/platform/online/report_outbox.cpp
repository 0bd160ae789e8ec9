/*
 * Stores each report in a locked file, posts it through the ServiceClient and repeats the post
 * until it is taken, refused or too old. Send and TakeOverLeftovers both append to one list and
 * hand the new entry to Post, whose callbacks either start a timer for another Post or end in
 * Drop. Those callbacks and timers hold references to list entries, so an entry must stay at its
 * address until Drop erases it. The open descriptor in an entry carries the file's lock, and
 * closing it gives the file up to other servers.
 */
#include "platform/online/report_outbox.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "platform/files/files.h"
#include "platform/online/service_client.h"
#include "platform/online/wire/hosting.h"
#include "platform/scene/timers.h"

namespace tovake {
namespace {

constexpr const char* kSuffix = ".report";
constexpr const char* kUnfinishedSuffix = ".writing";
// Past this the service has forgotten the match, and would refuse the report anyway.
constexpr double kKeptForSeconds = 2 * 24 * 3600;
constexpr float kLongestPause = 300;

// The reports that a file may hold, by the operation's name, which outlives the process that wrote it.
constexpr const char* kOperations[] = {wire::ReportMatchStart::kOperation, wire::ReportMatchEnd::kOperation};

// Compares by text but returns the constant's own pointer, because a Report keeps a bare `const
// char*` that must outlive the parsed JSON. Gives null for an unknown name.
const char* KnownOperation(const std::string& name) {
  const auto found = std::ranges::find(kOperations, name, [](const char* operation) { return std::string(operation); });
  return found == std::end(kOperations) ? nullptr : *found;
}

// Wider than IsServiceAway: an internal error or an unreadable answer also leaves open whether the
// report was taken, so it is sent again. Other codes count as a refusal.
bool IsWorthRetrying(const ServiceError& error) {
  using enum wire::ErrorCode;
  return error.code == Unreachable || error.code == TimedOut || error.code == Unavailable || error.code == Internal ||
         error.code == BadAnswer;
}

// Doubles with each failure: 2 seconds after the first, 256 after the eighth, and from the ninth
// on 512 is cut to 300. Limiting the shift to 12 keeps it within an int however long the failures
// go on.
float PauseAfter(int failures) { return std::min(kLongestPause, static_cast<float>(1 << std::min(failures, 12))); }

bool WriteAll(int file, const std::string& text) {
  for (size_t done = 0; done < text.size();) {
    // A write may take only part of the text, so the loop goes on from what was accepted.
    const ssize_t count = write(file, text.data() + done, text.size() - done);
    if (count <= 0) return false;
    done += static_cast<size_t>(count);
  }
  // Flushed before the caller renames the file, so that the final name is not given to contents
  // that have yet to reach the disk.
  return fsync(file) == 0;
}

// Whether `file` is still the one at `path`, which its sender removes once the service has taken it.
bool IsStillAt(int file, const std::string& path) {
  struct stat opened{}, named{};
  // An inode number is unique only within one device, so both must match.
  return fstat(file, &opened) == 0 && stat(path.c_str(), &named) == 0 && opened.st_ino == named.st_ino &&
         opened.st_dev == named.st_dev;
}

}  // namespace

ReportOutbox::~ReportOutbox() {
  for (const Report& report : reports) {
    if (report.lock >= 0) close(report.lock);  // the file stays for the next server
  }
}

void ReportOutbox::Send(const char* operation, const std::string& body, const std::string& ticket) {
  // A list, so that this reference stays good while other reports come and go.
  Report& report = reports.emplace_back(
      Report{.operation = operation, .body = body, .ticket = ticket, .madeAt = App().clock.UnixTime()});
  if (!folder.empty() && !Keep(report)) {
    LogError("Cannot keep a report to the service in {}: it is sent, but lost if this server ends first", folder);
  }
  Post(report);
}

// Written under a lock and then renamed, so that another server never reads half a file, nor takes one that is sent.
bool ReportOutbox::Keep(Report& report) {
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  // The time in milliseconds is padded to 14 digits, so names sort by age: 1700000000.5 becomes
  // 01700000000500. The process id and the counter keep apart reports made in the same
  // millisecond.
  const std::string path = fmt::format("{}/{:014}-{}-{}{}", folder, static_cast<int64_t>(report.madeAt * 1000),
                                       getpid(), ++written, kSuffix);
  const std::string unfinished = path + kUnfinishedSuffix;
  const int file = open(unfinished.c_str(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0600);
  if (file < 0) return false;
  const Json contents = Json::Object({{"operation", report.operation},
                                      {"ticket", report.ticket},
                                      {"body", Json::Parse(report.body)},
                                      {"madeAt", report.madeAt}});
  // The lock belongs to the open file rather than to its name, so it still holds after the rename.
  // Taking it first means the final name never appears unlocked.
  if (flock(file, LOCK_EX) != 0 || !WriteAll(file, contents.Dump()) || rename(unfinished.c_str(), path.c_str()) != 0) {
    unlink(unfinished.c_str());
    close(file);
    return false;
  }
  report.path = path;
  // Left open on purpose: closing the descriptor would release the lock.
  report.lock = file;
  return true;
}

void ReportOutbox::TakeOverLeftovers() {
  if (folder.empty()) return;
  for (const std::string& name : ListFiles(folder)) {
    const std::string path = folder + "/" + name;
    const bool isUnfinished = name.ends_with(kUnfinishedSuffix);
    if (!isUnfinished && !name.ends_with(kSuffix)) continue;
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) continue;
    // Does not wait for a lock that is held, and this outbox's own files are passed over too,
    // since flock refuses a second open of the same file even within one process. The check
    // afterwards covers a sender that removed its file between the open and the lock here: the
    // lock then succeeds, but on a file that no longer has a name.
    if (flock(file, LOCK_EX | LOCK_NB) != 0 || !IsStillAt(file, path)) {
      close(file);  // its server is still sending it, or has just sent it
      continue;
    }
    // A server that ended while it wrote a file had not sent that report yet.
    std::optional<Report> left;
    try {
      const Json contents = Json::Parse(isUnfinished ? "" : ReadFile(path).value_or(""));
      if (const char* operation = KnownOperation(contents["operation"].AsString())) {
        left = Report{.path = path,
                      .lock = file,
                      .operation = operation,
                      .body = contents["body"].Dump(),
                      .ticket = contents["ticket"].AsString(),
                      .madeAt = contents["madeAt"].AsNumber()};
      }
    } catch (const JsonError&) {  // NOLINT(bugprone-empty-catch)
    }
    if (!left) {
      if (!isUnfinished) LogWarning("Removed {}, which holds no report that this server can send", path);
      // Removed while the lock is still held, so no other server can pick it up in between.
      unlink(path.c_str());
      close(file);
      continue;
    }
    LogInfo("Sending the report that an earlier server left in {}", path);
    Report& report = reports.emplace_back(std::move(*left));
    Post(report);
  }
}

double ReportOutbox::SecondsUnanswered() const { return failingSince > 0 ? App().clock.UnixTime() - failingSince : 0; }

void ReportOutbox::Post(Report& report) {
  App().Get<ServiceClient>().Resend(
      this, report.operation, report.body, report.ticket,
      [this, &report] {
        // Any answer from the service, even a refusal, ends the stretch that SecondsUnanswered
        // measures.
        failingSince = 0;
        Drop(report);
      },
      [this, &report](const ServiceError& error) {
        const double now = App().clock.UnixTime();
        if (!IsWorthRetrying(error)) {
          failingSince = 0;
          LogWarning("The service refused the match's report, which is dropped: {}", error.Report());
          return Drop(report);
        }
        if (now - report.madeAt > kKeptForSeconds) {
          LogWarning("The service has not taken the match's report for two days, which is dropped: {}", error.Report());
          return Drop(report);
        }
        // Keeps the time of the first failure; later ones, of this report or another, do not move
        // it.
        if (failingSince == 0) failingSince = now;
        if (report.failures++ == 0) LogWarning("The service did not take the match's report yet: {}", error.Report());
        StartTimer(this, PauseAfter(report.failures), [this, &report] { Post(report); }, TimeMode::Unscaled);
      });
}

// Destroys the entry that `report` refers to, so callers must not touch it afterwards. The file is
// removed before its lock is released; the other way round, another server could take it over and
// send it again.
void ReportOutbox::Drop(Report& report) {
  if (!report.path.empty()) unlink(report.path.c_str());
  if (report.lock >= 0) close(report.lock);
  // Matched by address, since two reports may have equal contents.
  reports.remove_if([&](const Report& kept) { return &kept == &report; });
}

}  // namespace tovake
