#pragma once

#include <list>
#include <string>

#include "platform/scene/object.h"

namespace tovake {

// What a dedicated server reports to the service of its match, which the players' results hang on. Each report is
// kept in a file of its own until the service has taken it, and sent again with growing pauses while the service is
// away, for two days. The next server started on the same folder sends what a server that ended left there. The
// service takes the same report twice as once.
//
// A file holds the ticket that the report is signed with, since only the server that played the match may report it,
// so it is readable by its owner only. While a server runs it holds a lock on each of its files, which is how another
// tells a file that is being sent from one that was left.
class ReportOutbox : public Object {
 public:
  ReportOutbox() = default;
  explicit ReportOutbox(std::string folder) : folder(std::move(folder)) {}
  ~ReportOutbox() override;

  // Reports of one server reach the service in the order sent.
  void Send(const char* operation, const std::string& body, const std::string& ticket);
  // Sends what servers that have ended left in the folder.
  void TakeOverLeftovers();

  bool IsEmpty() const { return reports.empty(); }
  // Since the service last answered one while reports were waiting, or 0.
  double SecondsUnanswered() const;

  std::string folder;  // none, as in a test, keeps reports in memory only

 private:
  struct Report {
    std::string path;  // none when kept in memory
    int lock = -1;
    const char* operation = nullptr;
    std::string body;
    std::string ticket;
    double madeAt = 0;  // Unix time, which another run can read
    int failures = 0;
  };

  bool Keep(Report& report);
  void Post(Report& report);
  void Drop(Report& report);

  std::list<Report> reports;
  int written = 0;
  double failingSince = 0;
};

}  // namespace tovake
