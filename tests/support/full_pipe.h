// A pipe that nobody reads, filled to the brim: a program given it as its stdout or stderr waits in its
// first write there, as one whose terminal output goes to a reader that stopped reading. And the
// state to wait for: a process's main thread waiting in a write to a descriptor.
#pragma once

#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

class FullPipe {
public:
  FullPipe() {
    if (pipe2(m_Ends, O_CLOEXEC) != 0) return;
    char block[4096] = {};
    if (fcntl(m_Ends[1], F_SETFL, O_NONBLOCK) != 0) return;
    while (write(m_Ends[1], block, sizeof block) > 0) {
    }
    // The program's writes wait, as they would on a terminal's reader that stopped reading.
    m_Ok = fcntl(m_Ends[1], F_SETFL, 0) == 0;
  }
  ~FullPipe() {
    for (int end : m_Ends)
      if (end >= 0) close(end);
  }
  FullPipe(const FullPipe&) = delete;
  FullPipe& operator=(const FullPipe&) = delete;

  bool ok() const { return m_Ok; }
  // The end to give the program (it is closed in this process on exec).
  int WriteEnd() const { return m_Ends[1]; }

private:
  int m_Ends[2] = {-1, -1};
  bool m_Ok = false;
};

// Whether the main thread of pid waits in a write to fd, as the kernel shows its system call.
inline bool WaitingToWrite(pid_t pid, int fd) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/syscall");
  long call = -1;
  std::string first;
  in >> call >> first;
  char want[16];
  snprintf(want, sizeof want, "0x%x", fd);
  return call == SYS_write && first == want;
}

// Waits (up to two minutes: a game's start-up on a busy machine) until the main thread of pid waits in
// a write to fd; false if it never does.
inline bool WaitUntilWaitingToWrite(pid_t pid, int fd) {
  for (int waited = 0; !WaitingToWrite(pid, fd) && waited < 120000; waited += 10)
    usleep(10000);
  return WaitingToWrite(pid, fd);
}
