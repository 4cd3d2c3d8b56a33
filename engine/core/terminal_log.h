// The program's lines on the terminal, in one format ("sprocklet: ..." and a line end): problems
// always go to stderr; reports of what was played go to stdout when reports are on (a headless run,
// or --verbose); details such as every screen change only with --verbose.
#pragma once

void SetLogReports(bool on);
void SetLogDetails(bool on);

void LogProblem(const char* format, ...) __attribute__((format(printf, 1, 2)));
void LogReport(const char* format, ...) __attribute__((format(printf, 1, 2)));
void LogDetail(const char* format, ...) __attribute__((format(printf, 1, 2)));
