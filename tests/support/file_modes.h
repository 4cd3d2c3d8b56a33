// File modes that hold whoever runs the tests. Root passes every mode check through two capabilities
// (overriding modes, and reading and searching any directory), so a test of a file that cannot be
// read or a directory that cannot be written drops those two: for this thread while a guard lives,
// or for a program started from a child. The user stays who it is (root keeps owning its files and
// reaching its own directories, wherever the clone lies); only the modes start to count.
#pragma once

#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstring>

namespace file_modes {

inline bool ReadCapabilities(__user_cap_header_struct* header, __user_cap_data_struct data[2]) {
  memset(header, 0, sizeof *header);
  header->version = _LINUX_CAPABILITY_VERSION_3;
  return syscall(SYS_capget, header, data) == 0;
}

inline bool Effective(const __user_cap_data_struct data[2], int cap) {
  return (data[CAP_TO_INDEX(cap)].effective & CAP_TO_MASK(cap)) != 0;
}

// Modes hold for this thread while it lives (capabilities are a thread's own).
class ScopedModesHold {
public:
  ScopedModesHold() {
    __user_cap_data_struct now[2];
    if (!ReadCapabilities(&m_Header, m_Old)) return;
    memcpy(now, m_Old, sizeof now);
    for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
      now[CAP_TO_INDEX(cap)].effective &= ~CAP_TO_MASK(cap);
    if (memcmp(now, m_Old, sizeof now) == 0) {
      m_Ok = true;
      return;
    }
    m_Changed = m_Ok = syscall(SYS_capset, &m_Header, now) == 0;
  }
  ~ScopedModesHold() {
    if (m_Changed) syscall(SYS_capset, &m_Header, m_Old);
  }
  ScopedModesHold(const ScopedModesHold&) = delete;
  ScopedModesHold& operator=(const ScopedModesHold&) = delete;

  bool ok() const { return m_Ok; }

private:
  __user_cap_header_struct m_Header{};
  __user_cap_data_struct m_Old[2]{};
  bool m_Changed = false;
  bool m_Ok = false;
};

// Whether a child of this process can start a program for which modes hold: nothing to drop, or
// the right to take capabilities out of what a program it starts may have.
inline bool ModesCanHoldForAProgram() {
  __user_cap_header_struct header;
  __user_cap_data_struct data[2];
  if (!ReadCapabilities(&header, data)) return false;
  bool overrides = Effective(data, CAP_DAC_OVERRIDE) || Effective(data, CAP_DAC_READ_SEARCH);
  return !overrides || Effective(data, CAP_SETPCAP);
}

// In a child, before it starts a program: the program gets neither capability, even as root (whose
// programs are otherwise given every capability the bounding set holds). False when they stay.
inline bool ModesHoldForTheProgram() {
  if (geteuid() != 0) return true; // another user's programs start without capabilities
  for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
    if (prctl(PR_CAPBSET_READ, cap) == 1 && prctl(PR_CAPBSET_DROP, cap) != 0) return false;
  return true;
}

// The one line a test skips with where modes cannot be made to hold.
constexpr const char* kCannotHold =
    "file modes cannot be made to hold here: run as root without the right to drop its override "
    "capabilities (CAP_SETPCAP)";

} // namespace file_modes
