// tovake-backend: the service. docs/service.md lists its settings.
#include <exception>
#include <string_view>

#include "service/log.h"
#include "service/program.h"

// Runs the service, or with "load FILE" hands that file to Load; wrong arguments exit with 2, and
// an exception from either is logged and exits with 1.
int main(int count, char** arguments) {
  using namespace tovake::service;
  try {
    if (count == 1) {
      Serve();
    } else if (count == 3 && arguments[1] == std::string_view("load")) {
      Load(arguments[2]);
    } else {
      Log("Usage: tovake-backend [load FILE]");
      return 2;
    }
    return 0;
  } catch (const std::exception& error) {
    Log("{}", error.what());
    return 1;
  }
}
