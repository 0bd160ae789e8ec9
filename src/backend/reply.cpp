/*
 * Writes a service error to the log in two lines, its message first and then its report.
 */
#include "backend/reply.h"

namespace tovake::BackendModule::BackendErrorHandler {

BackendErrorCallback StandardErrorCallback() { return LogErrorMessage; }

void LogErrorMessage(const ServiceError& error) {
  LogError("{}", error.message);
  LogError("{}", error.Report());
}

}  // namespace tovake::BackendModule::BackendErrorHandler
