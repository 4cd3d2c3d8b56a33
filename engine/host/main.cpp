// The program's entry: reads the host options, prepares the platform stand-in and the runtime
// root, then runs the platform main loop.
#include "host_options.h"
#include "platform_main.h"
#include "platform_services.h"
#include "terminal_log.h"

#include <standin/standin.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <semaphore.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

std::string Absolute(const std::string& path) {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::absolute(path, ec);
  return ec ? path : p.string();
}

bool Set(const char* variable) {
  const char* value = getenv(variable);
  return value && *value;
}

// The per-user data directory: $XDG_DATA_HOME/sprocklet, or ~/.local/share/sprocklet where that
// variable is unset, empty or relative (an empty one would put the root at /sprocklet, a relative
// one under whatever directory the game was started from). Empty with the reason in *why when
// there is none.
std::string DefaultRoot(std::string* why) {
  const char* xdg = getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/sprocklet";
  const char* home = getenv("HOME");
  if (!Set("HOME")) {
    *why = "neither XDG_DATA_HOME nor HOME is set, so there is no per-user data directory";
    return std::string();
  }
  if (home[0] != '/') {
    *why = std::string("HOME '") + home + "' is no absolute path, so there is no per-user data directory";
    return std::string();
  }
  return std::string(home) + "/.local/share/sprocklet";
}

// The asset directory of an installation, found from the program's own directory when the pack lies
// there; empty for a program run from its build tree.
std::string InstalledData() {
#ifdef SPROCKLET_DATA_FROM_BIN
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return std::string();
  std::filesystem::path dir = (self.parent_path() / SPROCKLET_DATA_FROM_BIN).lexically_normal();
  if (std::filesystem::is_regular_file(dir / "_game_bb.pak", ec)) return dir.string();
#endif
  return std::string();
}

// SIGINT, SIGTERM and SIGHUP (a closed terminal) end the run as the navigator's exit does, so that
// every file is closed. `timeout`
// and service managers signal the program and its group at once, so the program may get two
// together: a signal within a second of the first is the same request; one after that ends the run
// at once.
//
// The monotonic time of the first signal in milliseconds (plus one, so 0 is none). One atomic word:
// the two signals may reach two threads at the same moment.
std::atomic<long long> firstSignalMs{0};
static_assert(std::atomic<long long>::is_always_lock_free, "the signal handler needs a lock-free word");

// Posted by the first signal (sem_post may be called in a signal handler): the deadline starts.
sem_t firstSignal;

long long NowMs() {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (long long)now.tv_sec * 1000 + now.tv_nsec / 1000000 + 1;
}

void OnSignal(int sig) {
  long long ms = NowMs();
  long long first = 0;
  if (firstSignalMs.compare_exchange_strong(first, ms)) {
    standin::RequestExit();
    sem_post(&firstSignal);
    return;
  }
  if (ms - first < 1000) return;
  signal(sig, SIG_DFL);
  raise(sig);
}

// A closed pipe (`| head -1`, a pager quit early) would end the run at its next line, before it
// saves. Caught rather than ignored, so that the programs the game starts (the URL opener) get the
// usual action again: a line the terminal cannot take is then dropped by its write.
void OnBrokenPipe(int) {}

// A line from the watcher, which must never wait: a terminal or pipe that takes nothing now (a full
// pipe nobody reads) does not get it.
void SayWithoutWaiting(const char* line) {
  struct pollfd out = {STDERR_FILENO, POLLOUT, 0};
  if (poll(&out, 1, 0) == 1 && (out.revents & POLLOUT) && write(STDERR_FILENO, line, strlen(line)) < 0) {
  }
}

// What stdio holds for the terminal, written only where that cannot wait: another thread may be
// blocked in a write holding the stream.
void FlushWithoutWaiting(FILE* stream) {
  if (ftrylockfile(stream) != 0) return;
  struct pollfd out = {fileno(stream), POLLOUT, 0};
  if (poll(&out, 1, 0) == 1 && (out.revents & POLLOUT)) fflush_unlocked(stream);
  funlockfile(stream);
}

// A run ends within a second of its first signal. The run keeps what it made as soon as its loop sees
// the request (its current frame done); the rest of the tear-down may then wait for frames still
// being drawn, a second or more each on a huge display, and is cut short half a second after the
// signal, leaving the system the other half to take the process down.
//
// A main thread that has not kept the run by then is stuck (in a long step, a write to a full pipe):
// the watcher ends the process itself just within the second, with every file already saved intact,
// as the atomic writer leaves them, and its recording written up to the signal. Only a save under
// way (or one just ended, with the next of a run's saves to follow) holds it: slow saves take their
// time. A run still starting up has nothing else to keep, and ends as a later run does; a run held
// later ends with status 1 and one line, since what it had not saved is lost.
void EndWithinASecondOfTheFirstSignal() {
  while (sem_wait(&firstSignal) != 0) {
  }
  const long long first = firstSignalMs.load();
  // The run is taken over only once the watcher itself has seen it held for a tenth of a second: a
  // watcher that did not run meanwhile (the process stopped, the machine starved) looks again first.
  long long last = NowMs(), heldSince = last;
  for (;;) {
    usleep(5000);
    const long long now = NowMs();
    const RunStage stage = CurrentRunStage();
    if (now - last > 50 || standin::SaveUnderway(100)) heldSince = now;
    last = now;
    if (now - first < 500) continue;
    if (stage == RunStage::Kept) break;
    if (now - first < 950 || now - heldSince < 100 || !TakeOverRun(stage)) continue;
    // Before it is configured the stand-in has no recording to write.
    const bool recorded = stage != RunStage::Preparing && standin::WriteRecordingOfAnEnd();
    if (stage == RunStage::StartingUp) _exit(recorded ? 0 : 1);
    SayWithoutWaiting("sprocklet: the run did not end within a second of the signal (it is held by a step "
                      "that saves nothing): it ends now, and what it had not saved is lost\n");
    _exit(1);
  }
  FlushWithoutWaiting(stdout);
  FlushWithoutWaiting(stderr);
  _exit(KeptRunStatus());
}

// The handlers come first, before anything is opened, so a signal at any moment ends the run as a
// later one does; the three signals are taken even by a program started with them blocked.
void EndRunsOnSignals() {
  sem_init(&firstSignal, 0, 0);
  std::thread(EndWithinASecondOfTheFirstSignal).detach();
  struct sigaction action = {};
  action.sa_handler = OnSignal;
  // Whatever the thread that takes it was doing goes on: a save's write is never cut short by the
  // signal, and a write held by a full pipe stays held, for the watcher to see.
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  sigaddset(&action.sa_mask, SIGINT);
  sigaddset(&action.sa_mask, SIGTERM);
  sigaddset(&action.sa_mask, SIGHUP);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGHUP, &action, nullptr);
  pthread_sigmask(SIG_UNBLOCK, &action.sa_mask, nullptr);
}

// A directory no output may write into, known by device and inode: the runtime root, the places its
// data/ and store/ lead to, the directory of the asset pack. Found however a path reaches it: through
// links, a bind mount, another name.
struct Guarded {
  dev_t dev;
  ino_t ino;
  std::string why; // "it lies in ..."
};

// Adds the directory at path (links followed) to the guarded ones; nothing when it is not there.
void Guard(std::vector<Guarded>* guarded, const std::string& path, const std::string& why) {
  struct stat st;
  if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) guarded->push_back({st.st_dev, st.st_ino, why});
}

// Why an output in the directory dir would replace a file of the game's (dir or a directory above it
// is guarded), or empty; of several, the first guarded. Each step up is taken through the
// directory's own "..", so the path's spelling plays no part.
std::string GuardedTrouble(const std::string& dir, const std::vector<Guarded>& guarded) {
  int fd = open(dir.empty() ? "." : dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  size_t first = guarded.size();
  std::string trouble;
  for (int depth = 0; fd >= 0 && depth < 4096; ++depth) {
    struct stat here, up;
    if (fstat(fd, &here) != 0) break;
    for (size_t i = 0; i < first; ++i)
      if (guarded[i].dev == here.st_dev && guarded[i].ino == here.st_ino) first = i;
    int parent = openat(fd, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0) trouble = std::string("where it lies cannot be told: ") + strerror(errno);
    close(fd);
    fd = -1;
    // The top is its own parent.
    if (parent >= 0 && fstat(parent, &up) == 0 && (up.st_dev != here.st_dev || up.st_ino != here.st_ino))
      fd = parent;
    else if (parent >= 0)
      close(parent);
  }
  if (fd >= 0) close(fd);
  return first < guarded.size() ? guarded[first].why : trouble;
}

// Why the run could not write a file at path, or empty: its directory must be there and writable,
// and what stands at the path already must be a regular file, which the run replaces.
std::string OutputTrouble(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return "it is a directory";
    // The run replaces files, never writes through a link to one.
    if (S_ISLNK(st.st_mode)) return "it is a symbolic link";
    if (!S_ISREG(st.st_mode)) return "it is not a regular file";
  } else if (errno != ENOENT) {
    return strerror(errno);
  }
  std::string dir = std::filesystem::path(path).parent_path().string();
  if (dir.empty()) dir = ".";
  if (stat(dir.c_str(), &st) != 0)
    return "its directory '" + dir + "' " + (errno == ENOENT ? "does not exist" : strerror(errno));
  if (!S_ISDIR(st.st_mode)) return "'" + dir + "' is not a directory";
  if (access(dir.c_str(), W_OK | X_OK) != 0)
    return "its directory '" + dir + "' cannot be written: " + strerror(errno);
  return std::string();
}

// The process that holds the lock on the directory (device, inode), from the kernel's list of locks;
// 0 when it cannot be told.
long LockHolder(const struct stat& dir) {
  FILE* locks = fopen("/proc/locks", "re");
  if (!locks) return 0;
  char line[256];
  long holder = 0;
  while (!holder && fgets(line, sizeof line, locks)) {
    char kind[16] = {};
    long pid = 0;
    unsigned devMajor = 0, devMinor = 0;
    unsigned long long inode = 0;
    if (sscanf(line, "%*d: %15s %*s %*s %ld %x:%x:%llu", kind, &pid, &devMajor, &devMinor, &inode) == 5 &&
        strcmp(kind, "FLOCK") == 0 && devMajor == major(dir.st_dev) && devMinor == minor(dir.st_dev) &&
        inode == (unsigned long long)dir.st_ino)
      holder = pid;
  }
  fclose(locks);
  return holder;
}

// The real path of a directory, for a line; the path itself when it has none.
std::string RealPath(const std::string& path) {
  std::error_code ec;
  std::filesystem::path real = std::filesystem::canonical(path, ec);
  return ec ? path : real.string();
}

// Holds the runtime root (the working directory) for this run, and the directories its data/ and
// store/ lead to where they are links: a second game on the same files would save over what this one
// saves, whichever root it was started on. Each lock is on a directory itself, so no file is written
// for it (nothing to follow through a link, nothing whose removal lets a second game in) and a
// read-only root can be locked too. They go with the process, however it ends. False with the
// reason in *why.
bool LockRoot(std::string* why) {
  std::vector<std::pair<dev_t, ino_t>> locked;
  for (const char* dir : {".", "data", "store"}) {
    const bool root = strcmp(dir, ".") == 0;
    int fd = open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat st;
    if (fd < 0 && !root && errno == ENOENT) continue; // store/ comes with the first purchase
    if (fd < 0 || fstat(fd, &st) != 0) {
      *why = std::string("cannot open ") + (root ? "it" : std::string("its ") + dir + "/") + ": " +
             strerror(errno);
      if (fd >= 0) close(fd);
      return false;
    }
    if (std::find(locked.begin(), locked.end(), std::make_pair(st.st_dev, st.st_ino)) != locked.end()) {
      close(fd);
      continue;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      int error = errno;
      close(fd);
      if (error != EWOULDBLOCK) {
        *why = std::string("cannot lock ") + (root ? "it" : std::string("its ") + dir + "/") + ": " +
               strerror(error);
        return false;
      }
      long pid = LockHolder(st);
      std::string where =
          root ? std::string("on it") : std::string("on its ") + dir + "/ ('" + RealPath(dir) + "')";
      *why = "another game is running " + where +
             (pid > 0 ? " (process " + std::to_string(pid) + ")" : std::string()) +
             "; one game at a time plays from a runtime root and its files (--root DIR gives another)";
      return false;
    }
    locked.emplace_back(st.st_dev, st.st_ino); // fd stays open for the life of the process
  }
  return true;
}

// The frame of the journal's first navigator exit; -1 when it has none.
int JournalExitFrame(const std::vector<standin::JournalEvent>& journal) {
  for (const standin::JournalEvent& e : journal)
    if (e.kind == standin::JournalEvent::Kind::NavExit) return e.frame;
  return -1;
}

} // namespace

int main(int argc, char** argv) {
  EndRunsOnSignals();
  struct sigaction pipeAction = {};
  pipeAction.sa_handler = OnBrokenPipe;
  sigemptyset(&pipeAction.sa_mask);
  sigaction(SIGPIPE, &pipeAction, nullptr);

  HostOptions options;
  std::string error;
  if (!ParseHostOptions(argc, argv, &options, &error)) {
    LogProblem("%s (see --help)", error.c_str());
    return 2;
  }
  if (options.help) {
    fputs(HostUsage(), stdout);
    return 0;
  }

  // A window's terminal shows only problems; a headless run also says what was played.
  SetLogReports(options.headless || options.verbose);
  SetLogDetails(options.verbose);

  standin::Config config;
  config.backend = options.headless ? standin::Backend::Headless : standin::Backend::Desktop;
  config.displayWidth = options.displayWidth;
  config.displayHeight = options.displayHeight;
  config.fullscreen = options.fullscreen;
  config.rgb888 = options.rgb888;
  config.exitAfterFrames = options.frames;
  config.hasSeed = options.hasSeed;
  config.seed = options.seed;
  if (!options.journal.empty() && !standin::LoadJournal(options.journal, &config.journal, &error)) {
    LogProblem("%s", error.c_str());
    return 2;
  }
  if (!options.record.empty()) config.recordPath = Absolute(options.record);
  std::string audio = options.audio.empty() ? (options.headless ? "none" : "sdl") : options.audio;
  config.audio = audio == "sdl"   ? standin::Audio::Sdl
                 : audio == "wav" ? standin::Audio::Wav
                                  : standin::Audio::None;
  if (audio == "wav") config.audioPath = Absolute(options.audioFile);
  // The frame that delivers the exit is the last one drawn.
  int lastFrame = options.frames;
  std::string ender = "--frames " + std::to_string(options.frames);
  if (int exit = JournalExitFrame(config.journal); exit >= 0 && (lastFrame < 0 || exit < lastFrame)) {
    lastFrame = exit;
    ender = "the journal's 'nav exit'";
  }
  for (const auto& shot : options.shots) {
    if (lastFrame >= 0 && shot.first > lastFrame)
      LogProblem("warning: --shot %d:%s is never taken: %s ends the run at frame %d", shot.first,
                 shot.second.c_str(), ender.c_str(), lastFrame);
    config.shots.push_back({shot.first, Absolute(shot.second)});
  }
  // What the run writes is checked now: a path it cannot write would otherwise fail it at the end.
  std::vector<std::pair<std::string, std::string>> outputs;
  if (!options.record.empty()) outputs.emplace_back("--record " + options.record, Absolute(options.record));
  for (const auto& shot : options.shots)
    outputs.emplace_back("--shot " + std::to_string(shot.first) + ":" + shot.second, Absolute(shot.second));
  if (audio == "wav") outputs.emplace_back("--audio wav:" + options.audioFile, Absolute(options.audioFile));
  for (const auto& output : outputs)
    if (std::string trouble = OutputTrouble(output.second); !trouble.empty()) {
      LogProblem("%s cannot be written: %s", output.first.c_str(), trouble.c_str());
      return 2;
    }
  // A headless run that nothing ends keeps the device's pace instead of spinning the processor.
  if (options.headless && lastFrame < 0) {
    config.paced = true;
    LogProblem("no --frames: running at 60 frames a second until the journal, SIGINT "
               "or SIGTERM ends it");
  }
  // A headless run with an end goes as fast as it can: its sound is counted by its frames.
  config.audioByFrames = options.headless && !config.paced;

  // The game's requests; the pack's directory is fixed before the working directory changes.
  g_hostGameOptions.level = options.level;
  g_hostGameOptions.character = options.character < 0 ? 0 : options.character;
  g_hostGameOptions.developer = options.developer;
#ifdef SPROCKLET_DATA_DIR
  const char* builtInData = SPROCKLET_DATA_DIR;
#else
  const char* builtInData = "";
#endif
  std::string data = options.data;
  if (data.empty()) data = InstalledData();
  if (data.empty()) data = builtInData;
  g_hostGameOptions.dataDirectory = data.empty() ? data : Absolute(data);

  std::string why;
  std::string root = options.root.empty() ? DefaultRoot(&why) : options.root;
  if (root.empty()) {
    LogProblem("no runtime root: %s (give one with --root DIR)", why.c_str());
    return 2;
  }
  std::error_code ec;
  std::filesystem::create_directories(root + "/data", ec);
  if (!ec && chdir(root.c_str()) != 0) ec = std::error_code(errno, std::generic_category());
  if (ec) {
    LogProblem("cannot use the runtime root '%s': %s", root.c_str(), ec.message().c_str());
    return 2;
  }
  if (!LockRoot(&why)) {
    LogProblem("cannot use the runtime root '%s': %s", root.c_str(), why.c_str());
    return 2;
  }
  // No output replaces a file the game keeps (progress, options, ghosts, the store's purchases,
  // developer levels, settings) or the asset pack, and no two outputs replace one file.
  std::vector<Guarded> guarded;
  Guard(&guarded, ".", "it lies in the runtime root '" + root + "', where the game keeps its own files");
  for (const char* dir : {"data", "store"}) {
    struct stat st;
    const bool linked = lstat(dir, &st) == 0 && S_ISLNK(st.st_mode);
    Guard(&guarded, dir,
          "it lies in '" + RealPath(dir) + "', " +
              (linked ? "where the runtime root's " + std::string(dir) + "/ leads"
                      : "the runtime root's " + std::string(dir) + "/") +
              ", where the game keeps its own files");
  }
  const std::string& packDir = g_hostGameOptions.dataDirectory;
  if (!packDir.empty()) {
    // The pack itself may be a link to a file elsewhere, which an output there would replace.
    const std::string pack = RealPath(packDir + "/_game_bb.pak");
    Guard(&guarded, packDir, "it lies in the data directory '" + packDir + "', which holds the asset pack");
    if (pack != RealPath(packDir) + "/_game_bb.pak")
      Guard(&guarded, std::filesystem::path(pack).parent_path().string(),
            "it lies in '" + std::filesystem::path(pack).parent_path().string() +
                "', which holds the asset pack '" + pack + "'");
  }
  struct Named {
    const std::string* option;
    std::string name;
    dev_t dev;
    ino_t ino;
  };
  std::vector<Named> named;
  for (const auto& output : outputs) {
    std::filesystem::path path(output.second);
    std::string trouble = GuardedTrouble(path.parent_path().string(), guarded);
    struct stat dir;
    if (trouble.empty() && stat(path.parent_path().c_str(), &dir) == 0) {
      for (const Named& n : named)
        if (n.name == path.filename().string() && n.dev == dir.st_dev && n.ino == dir.st_ino)
          trouble = *n.option + " names the same file, and one would replace the other";
      named.push_back({&output.first, path.filename().string(), dir.st_dev, dir.st_ino});
    }
    if (!trouble.empty()) {
      LogProblem("%s cannot be written: %s", output.first.c_str(), trouble.c_str());
      return 2;
    }
  }
  // A root the game can read but not write still plays; the player is told once that nothing is kept.
  if (access("data", W_OK | X_OK) != 0)
    LogProblem("the runtime root '%s' cannot be written (%s): this run's progress is not saved", root.c_str(),
               strerror(errno));
  // A run killed in the middle of a save left its temporary file; the root is this run's now, so
  // every one in it is stale.
  for (const char* dir : {".", "data", "store"})
    standin::RemoveStaleTemporaries(dir, true);

  setenv("ORIENTATION", std::to_string(options.orientation).c_str(), 1);
  if (options.hasSeed) srand(options.seed);
  standin::Configure(config);

  int status = PlatformMain();
  if (status != 0) {
    const std::string& reason = PlatformStartupFailure();
    LogProblem("start-up failed%s%s", reason.empty() ? "" : ": ", reason.c_str());
    // Non-zero, not the 0 a tablet's launcher ignores: a script or a test starting the game sees it.
    return status;
  }
  if (!standin::Failure().empty()) return 1;
  return 0;
}
