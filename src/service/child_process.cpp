/*
 * Ties a child process to the life of an object: the constructor forks and runs the command, and
 * the destructor asks it to end, kills it after a grace time and collects its status. `hasEnded`
 * guards the id, which the system may give to another process once the child has been waited for.
 */
#include "service/child_process.h"

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <system_error>

namespace tovake::service {
namespace {

constexpr int kGraceMilliseconds = 5000;

// A change with an empty value removes the variable.
std::vector<std::string> Environment(const std::map<std::string, std::string>& changes) {
  std::vector<std::string> variables;
  for (char** entry = environ; *entry; ++entry) {
    const std::string variable = *entry;
    if (!changes.contains(variable.substr(0, variable.find('=')))) variables.push_back(variable);
  }
  for (const auto& [name, value] : changes) {
    if (!value.empty()) variables.push_back(name + "=" + value);
  }
  return variables;
}

// The pointers lead into `texts`, which must outlive them unchanged.
std::vector<char*> Pointers(const std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (const std::string& text : texts) pointers.push_back(const_cast<char*>(text.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& command, const std::map<std::string, std::string>& changes,
                           bool mayBeLetGo) {
  // Other threads may hold the allocator's lock at the fork, so everything is made ready before it.
  const std::vector<std::string> variables = Environment(changes);
  const std::vector<char*> arguments = Pointers(command);
  const std::vector<char*> environment = Pointers(variables);
  const pid_t parent = getpid();

  id = fork();
  if (id < 0) throw std::system_error(errno, std::generic_category(), "Cannot start " + command.front());
  if (id > 0) return;

  // A blocked signal stays blocked through fork and exec, and the command might then never notice
  // SIGTERM.
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  if (!mayBeLetGo) prctl(PR_SET_PDEATHSIG, SIGTERM);
  closefrom(STDERR_FILENO + 1);
  // If the parent died before prctl took hold, no death signal would come; a changed parent id
  // reveals that.
  if (getppid() == parent) execvpe(arguments.front(), arguments.data(), environment.data());
  // Unlike exit, this runs none of the exit handlers copied from the parent and flushes none of
  // its buffers.
  _exit(127);
}

ChildProcess::~ChildProcess() {
  Signal(SIGTERM);
  for (int waited = 0; waited < kGraceMilliseconds && IsRunning(); waited += 10) usleep(10'000);
  Signal(SIGKILL);
  Wait();
}

bool ChildProcess::IsRunning() {
  // 0 means still running. An error also counts as ended, so nobody waits for a child that cannot
  // be waited for.
  hasEnded = hasEnded || waitpid(id, &status, WNOHANG) != 0;
  return !hasEnded;
}

void ChildProcess::Signal(int signal) {
  if (IsRunning()) kill(id, signal);
}

// Waits on through interruptions. A child ended by a signal gives 128 plus its number, as in
// shells: 143 for SIGTERM.
int ChildProcess::Wait() {
  while (!hasEnded) hasEnded = waitpid(id, &status, 0) >= 0 || errno != EINTR;
  return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

}  // namespace tovake::service
