// A named pipe where a test's code expects a file, with a watchdog: code that would wait on it (a
// reader for a writer, a writer for a reader) is freed after a grace period by the watchdog taking the
// other end, and the test learns that it had to. A blocking open fails the test instead of hanging it.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

class FifoWatch {
public:
  // Makes a named pipe at path and watches it until Stop.
  explicit FifoWatch(const std::string& path,
                     std::chrono::milliseconds grace = std::chrono::milliseconds(2000))
      : m_path(path), m_made(mkfifo(path.c_str(), 0644) == 0) {
    if (!m_made) return;
    m_thread = std::thread([this, grace] {
      auto until = std::chrono::steady_clock::now() + grace;
      while (!m_done.load()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (std::chrono::steady_clock::now() < until) continue;
        // A write-only open succeeds only while a reader has the pipe open: one is waiting on it.
        int fd = open(m_path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
          m_freed.store(true);
          close(fd);
        }
        // A writer waiting for a reader goes on once this end is open; what it writes shows it.
        fd = open(m_path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
          char bytes[4096];
          if (read(fd, bytes, sizeof bytes) > 0) m_freed.store(true);
          close(fd);
        }
      }
    });
  }
  ~FifoWatch() {
    Stop();
    unlink(m_path.c_str());
  }
  FifoWatch(const FifoWatch&) = delete;
  FifoWatch& operator=(const FifoWatch&) = delete;

  bool made() const { return m_made; }
  // Ends the watch; true when something waited on the pipe past the grace and had to be freed.
  bool Stop() {
    m_done.store(true);
    if (m_thread.joinable()) m_thread.join();
    return m_freed.load();
  }

private:
  std::string m_path;
  bool m_made;
  std::atomic<bool> m_done{false};
  std::atomic<bool> m_freed{false};
  std::thread m_thread;
};
