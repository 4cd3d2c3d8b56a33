// Files the stand-in writes (screenshots, recorded journals, the store's purchases): encoded in
// memory, then written through a temporary file that replaces the target only when complete; and
// whole regular files read without waiting, and the keeping aside of a file that will not be used.
#include "standin/standin.h"

#include <png.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace standin {

namespace {

// Every temporary file the writer makes is named ".sprocklet-save-<pid>-XXXXXX" (mkstemp's six letters
// and digits): short whatever the target's name, and telling whose it is.
const char kTemporaryPrefix[] = ".sprocklet-save-";

std::string DirectoryOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// The writer's pid in a name only the writer makes; 0 for any other name.
long TemporaryOwner(const char* name) {
  size_t n = sizeof kTemporaryPrefix - 1;
  if (strncmp(name, kTemporaryPrefix, n) != 0) return 0;
  const char* p = name + n;
  long pid = 0;
  int digits = 0;
  for (; *p >= '0' && *p <= '9' && digits < 10; ++p, ++digits)
    pid = pid * 10 + (*p - '0');
  if (digits == 0 || *p != '-') return 0;
  ++p;
  for (int i = 0; i < 6; ++i, ++p)
    if (!isalnum((unsigned char)*p)) return 0;
  return *p == 0 ? pid : 0;
}

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISLNK(mode)) return "a symbolic link";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "a special file";
}

// A directory's stale temporaries are looked for once in a run, at its first write there.
void ForgetStaleTemporariesOnce(const std::string& dir) {
  static std::mutex lock;
  static std::set<std::string> done;
  {
    std::lock_guard<std::mutex> hold(lock);
    if (done.size() >= 64 || !done.insert(dir).second) return;
  }
  RemoveStaleTemporaries(dir, false);
}

FileSync g_fileSync = fsync;

// Saves under way, and when the last one ended (monotonic milliseconds), for SaveUnderway.
std::atomic<int> g_saving{0};
std::atomic<long long> g_lastSaveEnd{0};

long long MonotonicMs() {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (long long)now.tv_sec * 1000 + now.tv_nsec / 1000000;
}

struct SaveUnderwayHere {
  SaveUnderwayHere() { ++g_saving; }
  ~SaveUnderwayHere() {
    g_lastSaveEnd = MonotonicMs();
    --g_saving;
  }
};

} // namespace

FileSync SetFileSync(FileSync sync) {
  FileSync was = g_fileSync;
  g_fileSync = sync ? sync : fsync;
  return was;
}

bool SaveUnderway(int ms) { return g_saving.load() > 0 || MonotonicMs() - g_lastSaveEnd.load() < ms; }

const char* ErrorText(int err) { return err == kNotRegularFile ? "it is not a regular file" : strerror(err); }

int RemoveStaleTemporaries(const std::string& dir, bool ownToo) {
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return 0;
  int removed = 0;
  long self = (long)getpid();
  while (struct dirent* e = readdir(d)) {
    long pid = TemporaryOwner(e->d_name);
    if (pid <= 0 || (pid == self && !ownToo)) continue;
    // A writer still running owns its file, even one that is not this process's child.
    if (pid != self && (kill((pid_t)pid, 0) == 0 || errno != ESRCH)) continue;
    struct stat st;
    if (fstatat(dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
    if (unlinkat(dirfd(d), e->d_name, 0) == 0) ++removed;
  }
  closedir(d);
  return removed;
}

bool WriteFileAtomically(const std::string& path, const void* data, size_t size, std::string* error) {
  // errno stays the failure's, for callers that say why themselves.
  auto fail = [&](const char* what, const std::string& why = std::string()) {
    int saved = errno;
    if (error) *error = std::string(what) + " " + path + ": " + (why.empty() ? ErrorText(saved) : why);
    errno = saved;
    return false;
  };
  if (path.empty() || (size > 0 && !data)) {
    errno = EINVAL;
    return fail("cannot write");
  }
  SaveUnderwayHere saving;
  std::string dir = DirectoryOf(path);
  ForgetStaleTemporariesOnce(dir);
  // A unique name beside the target, so two writers never share a temporary file.
  std::string tmp = (dir == "/" ? std::string() : dir) + "/" + kTemporaryPrefix +
                    std::to_string((long)getpid()) + "-XXXXXX";
  int fd = mkstemp(tmp.data());
  if (fd < 0) return fail("cannot create a temporary file for");
  // mkstemp makes the file private; give it the permissions an ordinary create would.
  mode_t mask = umask(0);
  umask(mask);
  const unsigned char* p = (const unsigned char*)data;
  size_t left = size;
  bool ok = fchmod(fd, 0666 & ~mask) == 0;
  while (ok && left > 0) {
    ssize_t n = write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0)
      ok = false;
    else {
      p += n;
      left -= (size_t)n;
    }
  }
  ok = ok && g_fileSync(fd) == 0;
  ok = (close(fd) == 0) && ok;
  // Only a regular file is replaced: a rename over a directory, a pipe, a device or a link would
  // take away what the user put there.
  std::string refused;
  struct stat st;
  if (ok && lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    refused = std::string("it is ") + KindOf(st.st_mode) + ", not a regular file, and is left as it is";
    errno = kNotRegularFile;
    ok = false;
  }
  ok = ok && rename(tmp.c_str(), path.c_str()) == 0;
  if (!ok) {
    int saved = errno;
    unlink(tmp.c_str());
    errno = saved;
    return fail("cannot write", refused);
  }
  // The rename itself reaches the disk only with its directory.
  int dfd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    g_fileSync(dfd);
    close(dfd);
  }
  return true;
}

int ReadRegularFile(const std::string& path, std::string* bytes, std::string* why, size_t limit) {
  bytes->clear();
  // Opened without waiting and looked at through the descriptor: a pipe would hold the read until
  // something writes to it.
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return 0;
    if (why) *why = strerror(errno);
    return -1;
  }
  struct stat st;
  std::string trouble;
  int result = -1;
  if (fstat(fd, &st) != 0)
    trouble = strerror(errno);
  else if (!S_ISREG(st.st_mode))
    trouble = std::string("it is ") + KindOf(st.st_mode) + ", not a regular file";
  else if ((unsigned long long)st.st_size > limit) {
    trouble = "it is " + std::to_string((long long)st.st_size) + " bytes";
    result = -2;
  }
  char buffer[65536];
  while (trouble.empty()) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) trouble = strerror(errno);
    if (n <= 0) break;
    // A file that grows while it is read stops at the limit all the same.
    if (bytes->size() + (size_t)n > limit) {
      trouble = "it is more than " + std::to_string(limit) + " bytes";
      result = -2;
      break;
    }
    bytes->append(buffer, (size_t)n);
  }
  close(fd);
  if (trouble.empty()) return 1;
  bytes->clear();
  if (why) *why = trouble;
  return result;
}

bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string* error) {
  return WriteFileAtomically(path, bytes.data(), bytes.size(), error);
}

std::string KeepFileAside(const std::string& path) {
  if (path.empty()) {
    errno = EINVAL;
    return std::string();
  }
  for (int n = 1; n <= 99; n++) {
    std::string to = path + (n == 1 ? std::string(".damaged") : ".damaged" + std::to_string(n));
    // A hard link never replaces an earlier copy; where the file system has none, a rename to a
    // name that is free does the same.
    if (link(path.c_str(), to.c_str()) == 0) {
      if (unlink(path.c_str()) == 0) return to;
      int saved = errno;
      unlink(to.c_str());
      errno = saved;
      return std::string();
    }
    if (errno == EEXIST) continue;
    if (errno == ENOENT) return std::string();
    struct stat st;
    if (lstat(to.c_str(), &st) == 0) continue;
    if (rename(path.c_str(), to.c_str()) == 0) return to;
    return std::string();
  }
  errno = EEXIST;
  return std::string();
}

namespace {

void AppendToString(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

void NoFlush(png_structp) {}

} // namespace

bool WritePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgb,
              std::string* error) {
  if (width <= 0 || height <= 0 || rgb.size() != (size_t)width * (size_t)height * 3) {
    if (error) *error = "screenshot " + path + ": bad picture size";
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    if (error) *error = "screenshot " + path + ": out of memory";
    return false;
  }
  std::string encoded;
  std::vector<png_bytep> rows((size_t)height);
  for (int y = 0; y < height; ++y)
    rows[(size_t)y] = const_cast<png_bytep>(&rgb[(size_t)y * (size_t)width * 3]);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    if (error) *error = "screenshot " + path + ": PNG encoding failed";
    return false;
  }
  png_set_write_fn(png, &encoded, AppendToString, NoFlush);
  png_set_IHDR(png, info, (png_uint_32)width, (png_uint_32)height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return WriteFileAtomically(path, encoded, error);
}

} // namespace standin
