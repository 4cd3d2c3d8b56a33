// The terminal's lines: one format, and which of them a run shows.
#include "terminal_log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <string>

namespace {

// Reports are on unless the host turns them off (a window); tests in the process see them.
std::atomic<bool> g_reports{true};
std::atomic<bool> g_details{false};

void Write(FILE* stream, const char* format, va_list args) {
  char text[1024];
  va_list again;
  va_copy(again, args);
  int length = vsnprintf(text, sizeof text, format, args);
  // A longer line (a long path, say) is said whole.
  std::string longer;
  if (length >= (int)sizeof text) {
    longer.resize((size_t)length + 1);
    vsnprintf(&longer[0], longer.size(), format, again);
    longer.resize((size_t)length);
  }
  va_end(again);
  // One call, so that lines of two threads never interleave; flushed, since a run's log is read
  // while it runs and a killed run keeps what it said.
  fprintf(stream, "sprocklet: %s\n", longer.empty() ? text : longer.c_str());
  fflush(stream);
}

} // namespace

void SetLogReports(bool on) { g_reports.store(on); }
void SetLogDetails(bool on) { g_details.store(on); }

void LogProblem(const char* format, ...) {
  va_list args;
  va_start(args, format);
  Write(stderr, format, args);
  va_end(args);
}

void LogReport(const char* format, ...) {
  if (!g_reports.load()) return;
  va_list args;
  va_start(args, format);
  Write(stdout, format, args);
  va_end(args);
}

void LogDetail(const char* format, ...) {
  if (!g_details.load()) return;
  va_list args;
  va_start(args, format);
  Write(stdout, format, args);
  va_end(args);
}
