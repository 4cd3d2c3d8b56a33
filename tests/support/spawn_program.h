// Starts a program from a test with the descriptors and signal mask the case needs: some of its
// descriptors given ends the test holds (a full pipe), others opened on files, some signals blocked.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

extern char** environ;

struct SpawnSetup {
  std::vector<std::pair<int, int>> given;          // (descriptor of the test's, the program's)
  std::vector<std::pair<std::string, int>> opened; // (file written anew, the program's descriptor)
  std::vector<int> blocked;                        // signals the program starts with blocked
};

// The process id, or -1 when it could not be started.
inline pid_t SpawnProgram(const std::vector<std::string>& args, const SpawnSetup& setup) {
  std::vector<std::string> copy = args;
  std::vector<char*> argv;
  for (std::string& a : copy)
    argv.push_back(&a[0]);
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  for (const auto& g : setup.given)
    posix_spawn_file_actions_adddup2(&actions, g.first, g.second);
  for (const auto& o : setup.opened)
    posix_spawn_file_actions_addopen(&actions, o.second, o.first.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t blocked;
  sigemptyset(&blocked);
  for (int sig : setup.blocked)
    sigaddset(&blocked, sig);
  posix_spawnattr_setsigmask(&attr, &blocked);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &actions, &attr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  return pid;
}
