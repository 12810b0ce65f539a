// Failures are made where they are met and told by run control, so their
// message is formatted at once, while what it names is still at hand.
#include "scan/failure.h"

#include <cstdarg>
#include <cstdio>

Failure failureOf(int code, const char* format, ...) {
  Failure failure;
  failure.code = code;
  va_list args;
  va_start(args, format);
  char text[2048];
  int n = std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  if (n > 0) failure.error.assign(text, size_t(n) < sizeof text ? size_t(n) : sizeof text - 1);
  return failure;
}
