// The program's lines on the terminal, in one format ("sprocklet: ..." and a line end): every
// message of the engine and the game is said through these. Problems always go to stderr; reports
// of what was played go to stdout when reports are on (a headless run, or --verbose); details such
// as every screen change only with --verbose. A message is one line, given without its line end.
#pragma once

void SetLogReports(bool on);
void SetLogDetails(bool on);

void LogProblem(const char* format, ...) __attribute__((format(printf, 1, 2)));
void LogReport(const char* format, ...) __attribute__((format(printf, 1, 2)));
void LogDetail(const char* format, ...) __attribute__((format(printf, 1, 2)));
