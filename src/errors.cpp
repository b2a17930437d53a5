// Error codes as return values: raising one, recording each place it is passed
// up through, and the report written when the program ends with one. Also the
// stop for values the rules can never produce.
#include <cstdio>
#include <cstdlib>

#include "tarnwick.h"

void fatal(const char* message, std::source_location where) {
  std::fprintf(stderr, "fatal: %s\n    at %s:%u (%s)\n", message, where.file_name(),
               static_cast<unsigned>(where.line()), where.function_name());
  std::fflush(stderr);
  std::abort();
}

const char* errorName(ErrorCode code) {
  switch (code) {
    case ErrorCode::teamOOB: return "teamOOB";
    case ErrorCode::timedelta_move_OOB: return "timedelta_move_OOB";
    case ErrorCode::COMMANDSTATE_OOB: return "COMMANDSTATE_OOB";
    case ErrorCode::OutOfMemory: return "OutOfMemory";
    case ErrorCode::Unexpected: return "Unexpected";
  }
  fatal("switch on corrupt value");
}

std::unexpected<Error> passUp(Error error, std::source_location where) {
  if (error.depth < Error::maxTrace) error.trace[error.depth] = where;
  ++error.depth;
  return std::unexpected(error);
}

std::unexpected<Error> raise(ErrorCode code, std::source_location where) {
  return passUp(Error{code}, where);
}

void reportError(const Error& error) {
  std::fprintf(stderr, "error: %s\n", errorName(error.code));
  const std::size_t shown = error.depth < Error::maxTrace ? error.depth : Error::maxTrace;
  for (std::size_t i = 0; i < shown; ++i) {
    const std::source_location& at = error.trace[i];
    std::fprintf(stderr, "    %s at %s:%u\n", at.function_name(), at.file_name(), static_cast<unsigned>(at.line()));
  }
  if (error.depth > shown) std::fprintf(stderr, "    ... %zu more\n", error.depth - shown);
  std::fflush(stderr);
}
