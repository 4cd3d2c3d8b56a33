// IFile's shared CRC check, the stdio file, the memory file and atomic writes to disk.
#include "files.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <new>
#include <set>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app_core.h"
#include "serialize.h"
#include "standin/standin.h"
#include "terminal_log.h"
#include "zip_pack.h"

CommonString DiskPathFromEnginePath(const char* path) {
  CommonString out(path);
  if (char* p = out.GetData())
    for (; *p; p++)
      if (*p == '\\') *p = '/';
  return out;
}

IFile* NewDiskFileObject(CAppCore* game) {
  if (game) return game->CreateFileObject();
  return new (std::nothrow) CiPhoneFile();
}

namespace {

const char* KindOfFile(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "a special file";
}

// Each refused path is said once: a level or a ghost is read again at every restart.
void SayRefused(const char* path, mode_t mode, bool writing) {
  static std::mutex lock;
  static std::set<std::string> said;
  std::lock_guard<std::mutex> hold(lock);
  if (said.size() >= 256 || !said.insert(path).second) return;
  LogProblem("%s is %s, not a regular file; it is %s", path, KindOfFile(mode),
             writing ? "not written" : "not read and counts as missing");
}

// What a file read whole may hold at most, by what it is, in the packs and on disk alike: a picture
// is at most 8192 pixels a side (the image loaders' limit), 4 bytes a pixel and a filter byte a row,
// stored unpacked, with room for its headers; a sound effect at most 2^23 stereo 16-bit frames (the
// mixer's), with its headers; the engine's settings file a few hundred bytes; anything else
// (levels, ghost runs, descriptions, font and atlas indexes) is small data.
struct FileKind {
  const char* name;
  long long limit;
};

FileKind KindOfFile(const char* path) {
  const char* dot = strrchr(path, '.');
  auto is = [&](const char* ext) { return dot && strcasecmp(dot + 1, ext) == 0; };
  if (is("png") || is("jpg") || is("jpeg") || is("pvr"))
    return {"picture", 8192LL * (8192 * 4 + 1) + (1 << 20)};
  if (is("wav") || is("ogg")) return {"sound", (1LL << 23) * 4 + (1 << 20)};
  if (is("opt")) return {"settings file", 4096};
  return {"data file", 8LL << 20};
}

// Why the last whole read on this thread was refused for its size, for the caller's line.
thread_local char g_tooLarge[160];

bool RefusedForSize(const char* path, long long length) {
  FileKind kind = KindOfFile(path);
  if (length <= kind.limit) return false;
  snprintf(g_tooLarge, sizeof g_tooLarge, "is %lld bytes, more than a %s may be (%lld bytes)", length,
           kind.name, kind.limit);
  errno = EFBIG;
  return true;
}

} // namespace

FILE* OpenRegularFile(const char* diskPath, const char* how) {
  if (!diskPath || !how) {
    errno = EINVAL;
    return nullptr;
  }
  bool write = how[0] == 'w', append = how[0] == 'a';
  if (!write && !append && how[0] != 'r') {
    errno = EINVAL;
    return nullptr;
  }
  // Without waiting: a pipe opened for reading would wait for a writer, and for writing for a reader.
  int flags = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  flags |= write ? O_WRONLY | O_CREAT : append ? O_WRONLY | O_CREAT | O_APPEND : O_RDONLY;
  int fd = open(diskPath, flags, 0666);
  if (fd < 0) {
    // A pipe without a reader answers a write-only open with ENXIO.
    if (errno == ENXIO || errno == EISDIR) {
      struct stat st;
      if (stat(diskPath, &st) == 0 && !S_ISREG(st.st_mode)) {
        SayRefused(diskPath, st.st_mode, write || append);
        errno = ENOENT;
      }
    }
    return nullptr;
  }
  struct stat st;
  if (fstat(fd, &st) != 0) {
    int err = errno;
    close(fd);
    errno = err;
    return nullptr;
  }
  if (!S_ISREG(st.st_mode)) {
    close(fd);
    SayRefused(diskPath, st.st_mode, write || append);
    errno = ENOENT;
    return nullptr;
  }
  int now = fcntl(fd, F_GETFL);
  if (now < 0 || fcntl(fd, F_SETFL, now & ~O_NONBLOCK) != 0 || (write && ftruncate(fd, 0) != 0)) {
    int err = errno;
    close(fd);
    errno = err;
    return nullptr;
  }
  FILE* f = fdopen(fd, write ? "wb" : append ? "ab" : "rb");
  if (!f) {
    int err = errno;
    close(fd);
    errno = err;
  }
  return f;
}

bool WriteFileAtomically(const char* path, const void* data, size_t size) {
  if (!path || !*path) return false;
  CommonString target = DiskPathFromEnginePath(path);
  return standin::WriteFileAtomically(target.c_str(), data, size, nullptr);
}

const char* FileErrorText(int err) { return standin::ErrorText(err); }

const char* PreviousFileKept(const char* path) {
  struct stat st;
  if (!path || lstat(DiskPathFromEnginePath(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return "";
  return "; the previous file is kept";
}

CommonString KeepFileAside(const char* path) {
  if (!path || !*path) {
    errno = EINVAL;
    return CommonString();
  }
  // The stand-in keeps its own files (the store's) the same way.
  std::string from = DiskPathFromEnginePath(path).c_str();
  std::string kept = standin::KeepFileAside(from);
  if (kept.empty()) return CommonString();
  return CommonString(path) + kept.substr(from.size()).c_str();
}

const char* TooLargeReason() { return g_tooLarge; }

void SayTooLarge(const char* path) {
  static std::mutex lock;
  static std::set<std::string> said;
  std::lock_guard<std::mutex> hold(lock);
  if (!path || said.size() >= 256 || !said.insert(path).second) return;
  LogProblem("%s %s; it is not read", path, g_tooLarge);
}

bool OnDisk(const char* path) {
  struct stat st;
  return path && (lstat(DiskPathFromEnginePath(path).c_str(), &st) == 0 || errno != ENOENT);
}

bool ThereButUnreadable(const char* path) {
  if (!path) return false;
  FILE* f = OpenRegularFile(DiskPathFromEnginePath(path).c_str(), "rb");
  if (f) {
    fclose(f);
    return false;
  }
  return errno != ENOENT;
}

void SayUnreadable(const char* path, int err, const char* what) {
  static std::mutex lock;
  static std::set<std::string> said;
  std::lock_guard<std::mutex> hold(lock);
  if (!path || said.size() >= 256 || !said.insert(path).second) return;
  LogProblem("%s cannot be read (%s); %s", path, strerror(err), what);
}

bool FileSaveGuard::MayReplace(const char* path) const { return !held || !OnDisk(path); }

bool FileSaveGuard::Failed(int err) {
  bool news = err != 0 && err != failed;
  failed = err;
  return news;
}

// ---------------------------------------------------------------------------------------------
// IFile

int IFile::CheckCRC(unsigned short crc) {
  int size = GetSize();
  if (size < 0) return 0;
  unsigned char* data = (unsigned char*)malloc(size > 0 ? (size_t)size : 1);
  if (!data) return 0;
  int got = size > 0 ? ReadData(data, size) : 0;
  if (got != size) {
    free(data);
    return 0;
  }
  // The CRC routine takes a 16-bit length.
  unsigned short calc = calc_crc16((char*)data, (unsigned short)(size % 65536));
  free(data);
  Seek(0, FILE_SEEK_BEGIN);
  return calc == crc ? 1 : 0;
}

// ---------------------------------------------------------------------------------------------
// CiPhoneFile

CiPhoneFile::~CiPhoneFile() { Close(); }

int CiPhoneFile::Open(CAppCore*, const char* path, unsigned int mode) {
  Close();
  const char* how = nullptr;
  if (mode & FILE_MODE_READ)
    how = "rb";
  else if (mode & FILE_MODE_WRITE)
    how = "wb";
  if (mode & FILE_MODE_CREATE) how = (mode & FILE_MODE_WRITE) ? "wb" : "ab";
  if (!how || !path) return 0;
  CommonString disk = DiskPathFromEnginePath(path);
  // A failed open is the caller's to report (errno says why): many look for files that may be missing,
  // and stdout carries only what a user asked for. Only what is no file in a file's place is said
  // here, once, and then reads as missing.
  m_pFile = OpenRegularFile(disk.c_str(), how);
  if (!m_pFile) return 0;
  return IsOpened();
}

void CiPhoneFile::Close() {
  if (m_pFile) {
    fclose(m_pFile);
    m_pFile = nullptr;
  }
}

int CiPhoneFile::GetSize() {
  if (!m_pFile) return 0;
  long here = ftell(m_pFile);
  if (here < 0 || fseek(m_pFile, 0, SEEK_END) != 0) return 0;
  long end = ftell(m_pFile);
  fseek(m_pFile, here, SEEK_SET);
  if (end < 0) return 0;
  return end > INT_MAX ? INT_MAX : (int)end;
}

int CiPhoneFile::Seek(long offset, int whence) {
  if (!m_pFile) return 0;
  int origin = SEEK_SET;
  if (whence & FILE_SEEK_BEGIN)
    origin = SEEK_SET;
  else if (whence & FILE_SEEK_CURRENT)
    origin = SEEK_CUR;
  else if (whence & FILE_SEEK_END)
    origin = SEEK_END;
  return fseek(m_pFile, offset, origin) == 0 ? 1 : 0;
}

int CiPhoneFile::ReadData(void* buffer, int count) {
  if (!m_pFile || count < 0 || (count > 0 && !buffer)) return -1;
  size_t n = fread(buffer, 1, (size_t)count, m_pFile);
  if (ferror(m_pFile)) return -1;
  return (int)n;
}

int CiPhoneFile::WriteData(const void* buffer, int count) {
  if (!m_pFile || count < 0 || (count > 0 && !buffer)) return -1;
  size_t n = fwrite(buffer, 1, (size_t)count, m_pFile);
  if (ferror(m_pFile)) return -1;
  return (int)n;
}

int CiPhoneFile::WriteInt(int v) { return m_pFile ? WriteLittleEndian(this, (unsigned int)v) : -1; }
int CiPhoneFile::ReadInt(int* v) { return m_pFile ? ReadLittleEndian(this, v) : -1; }
int CiPhoneFile::WriteUInt(unsigned int v) { return m_pFile ? WriteLittleEndian(this, v) : -1; }
int CiPhoneFile::ReadUInt(unsigned int* v) { return m_pFile ? ReadLittleEndian(this, v) : -1; }
int CiPhoneFile::WriteByte(unsigned char v) { return m_pFile ? WriteLittleEndian(this, v) : -1; }
int CiPhoneFile::ReadByte(unsigned char* v) { return m_pFile ? ReadLittleEndian(this, v) : -1; }
int CiPhoneFile::WriteWord(unsigned short v) { return m_pFile ? WriteLittleEndian(this, v) : -1; }
int CiPhoneFile::ReadWord(unsigned short* v) { return m_pFile ? ReadLittleEndian(this, v) : -1; }

int CiPhoneFile::GetCurPos() {
  if (!m_pFile) return -1;
  long pos = ftell(m_pFile);
  return pos > INT_MAX ? INT_MAX : (int)pos;
}

int CiPhoneFile::Delete(const char* path) {
  if (!path) return -1;
  CommonString disk = DiskPathFromEnginePath(path);
  return remove(disk.c_str()) == 0 ? 0 : -1;
}

// ---------------------------------------------------------------------------------------------
// CMemoryFile

CMemoryFile::~CMemoryFile() { Close(); }

void CMemoryFile::ReleaseDiskFile() {
  if (m_pDiskFile) {
    m_pDiskFile->Close();
    delete m_pDiskFile;
    m_pDiskFile = nullptr;
  }
}

int CMemoryFile::Open(CAppCore* game, const char* path, unsigned int mode) {
  m_pGame = game;
  if ((mode & ~FILE_MODE_EXISTS) == (FILE_MODE_WRITE | FILE_MODE_CREATE)) {
    if (!Create(32000)) return 0;
    m_WriteBackPath = path;
    return 1;
  }
  // Without an application object there are no packs to search.
  if (!game || !game->m_bUsePacks) {
    int opened = OpenOnDisk(game, path, mode & ~FILE_MODE_EXISTS);
    if (!opened && errno == EFBIG) {
      SayTooLarge(path);
      errno = EFBIG;
    }
    return opened;
  }
  return OpenFromPacks(game, path, mode);
}

int CMemoryFile::OpenFromPacks(CAppCore* game, const char* path, unsigned int mode) {
  Close();
  int index = 0;
  CiPhoneZipFileReader* reader = FindPackEntry(game, path, &index);
  if (!reader) {
    errno = ENOENT;
    return 0;
  }
  if (mode & FILE_MODE_EXISTS) return 1;
  long length = 0;
  if (reader->get_FileLength(index, &length) != 1 || length < 0 || length > INT_MAX) {
    errno = EBADMSG;
    return 0;
  }
  // Said and refused before anything is inflated: a pack of the player's own may hold anything.
  if (RefusedForSize(path, length)) {
    reader->SayNotUsed(index, g_tooLarge);
    errno = EFBIG;
    return 0;
  }
  m_pBuffer = (unsigned char*)malloc(length > 0 ? (size_t)length : 1);
  if (!m_pBuffer) {
    Close();
    errno = ENOMEM;
    return 0;
  }
  int read = reader->ReadFile(index, m_pBuffer);
  if (read != 1) {
    Close();
    errno = read == ZIP_NO_MEMORY ? ENOMEM : EBADMSG;
    return 0;
  }
  m_nPos = 0;
  m_nSize = (int)length;
  return 1;
}

int CMemoryFile::OpenOnDisk(CAppCore* game, const char* path, unsigned int mode) {
  Close();
  m_pDiskFile = NewDiskFileObject(game);
  if (!m_pDiskFile) return 0;
  if (!m_pDiskFile->Open(game, path, mode & ~FILE_MODE_EXISTS)) {
    ReleaseDiskFile();
    return 0;
  }
  if (mode & FILE_MODE_EXISTS) return 1;
  int size = m_pDiskFile->GetSize();
  // Refused before anything is allocated: a file on disk may be of any size (GetSize stops at
  // INT_MAX, so the line takes the size from the file system).
  struct stat st;
  long long length = size;
  if (size == INT_MAX && stat(DiskPathFromEnginePath(path).c_str(), &st) == 0) length = st.st_size;
  if (RefusedForSize(path, length)) {
    ReleaseDiskFile();
    errno = EFBIG;
    return 0;
  }
  m_pBuffer = (unsigned char*)malloc(size > 0 ? (size_t)size : 1);
  if (!m_pBuffer || (size > 0 && m_pDiskFile->ReadData(m_pBuffer, size) != size)) {
    Close();
    return 0;
  }
  ReleaseDiskFile();
  m_nPos = 0;
  m_nSize = size;
  return 1;
}

void CMemoryFile::Close() {
  if (!m_WriteBackPath.IsEmpty()) {
    FlushDataToFile(m_pGame, m_WriteBackPath.GetData());
    m_WriteBackPath = (const char*)nullptr;
  }
  ReleaseDiskFile();
  free(m_pBuffer);
  m_pBuffer = nullptr;
  m_nPos = 0;
  m_nSize = 0;
}

int CMemoryFile::Seek(long offset, int whence) {
  if (whence & FILE_SEEK_BEGIN)
    m_nPos = offset;
  else if (whence & FILE_SEEK_CURRENT)
    m_nPos += offset;
  else if (whence & FILE_SEEK_END)
    m_nPos = m_nSize + offset;
  return 1;
}

int CMemoryFile::ReadData(void* buffer, int count) {
  if (!m_pBuffer || count <= 0 || !buffer) return 0;
  // A position outside the content delivers nothing.
  if (m_nPos < 0 || m_nPos >= m_nSize) return 0;
  long left = m_nSize - m_nPos;
  int n = count < left ? count : (int)left;
  memcpy(buffer, m_pBuffer + m_nPos, (size_t)n);
  m_nPos += n;
  return n;
}

int CMemoryFile::WriteData(const void* data, int count) {
  if (!m_pBuffer || count < 0 || (count > 0 && !data) || m_nPos < 0) return -1;
  long room = (long)m_nSize - m_nPos;
  if (room < count) {
    long long capacity = 2LL * m_nSize;
    if (count > 2LL * m_nSize) capacity = 2LL * count;
    if (capacity < (long long)m_nPos + count) capacity = (long long)m_nPos + count;
    if (capacity > INT_MAX) return -1;
    unsigned char* block = (unsigned char*)malloc((size_t)capacity);
    if (!block) return -1;
    // After a seek past the end the gap reads as zeros.
    long keep = m_nPos < m_nSize ? m_nPos : m_nSize;
    memcpy(block, m_pBuffer, (size_t)keep);
    if (keep < m_nPos) memset(block + keep, 0, (size_t)(m_nPos - keep));
    free(m_pBuffer);
    m_pBuffer = block;
    m_nSize = (int)capacity;
  }
  if (count > 0) memcpy(m_pBuffer + m_nPos, data, (size_t)count);
  m_nPos += count;
  return count;
}

int CMemoryFile::WriteInt(int v) { return WriteLittleEndian(this, (unsigned int)v); }
int CMemoryFile::ReadInt(int* v) { return ReadLittleEndian(this, v); }
int CMemoryFile::WriteUInt(unsigned int v) { return WriteLittleEndian(this, v); }
int CMemoryFile::ReadUInt(unsigned int* v) { return ReadLittleEndian(this, v); }
int CMemoryFile::WriteByte(unsigned char v) { return WriteLittleEndian(this, v); }
int CMemoryFile::ReadByte(unsigned char* v) { return ReadLittleEndian(this, v); }
int CMemoryFile::WriteWord(unsigned short v) { return WriteLittleEndian(this, v); }
int CMemoryFile::ReadWord(unsigned short* v) { return ReadLittleEndian(this, v); }

int CMemoryFile::Delete(const char* path) {
  int result = 0;
  if (m_pDiskFile) result = m_pDiskFile->Delete(path);
  Close();
  return result;
}

int CMemoryFile::Create(unsigned int size) {
  free(m_pBuffer);
  m_pBuffer = nullptr;
  m_nSize = 0;
  m_nPos = 0;
  if (size > (unsigned int)INT_MAX) return 0;
  // Zeroed: a seek past what was written and a flush from there hand the gap to the disk.
  m_pBuffer = (unsigned char*)calloc(size > 0 ? size : 1, 1);
  if (!m_pBuffer) return 0;
  m_nSize = (int)size;
  return 1;
}

int CMemoryFile::FlushDataToFile(CAppCore*, const char* path) {
  size_t used = 0;
  if (m_pBuffer && m_nPos > 0) used = (size_t)(m_nPos < m_nSize ? m_nPos : m_nSize);
  // With nothing written the target still becomes an empty file, but the answer is 0.
  if (!WriteFileAtomically(path, m_pBuffer, used)) return 0;
  return used > 0 ? 1 : 0;
}

int CMemoryFile::Attach(void* buffer, int size) {
  ReleaseDiskFile();
  free(m_pBuffer);
  m_pBuffer = (unsigned char*)buffer;
  m_nSize = size > 0 ? size : 0;
  m_nPos = 0;
  return 1;
}

void* CMemoryFile::Detach() {
  // The caller takes the bytes, so Close must not replace the target with an empty file.
  m_WriteBackPath = (const char*)nullptr;
  void* out = m_pBuffer;
  m_pBuffer = nullptr;
  m_nSize = 0;
  Close();
  return out;
}

// ---------------------------------------------------------------------------------------------
// The application object's file factories and default directories

IMemFile* CAppCore::CreateMemoryFileObject() { return new (std::nothrow) CMemoryFile(); }

IFile* CAppCore::CreateFileObject() { return new (std::nothrow) CiPhoneFile(); }

CommonString CAppCore::GetModuleDirectory() { return CommonString(""); }

CommonString CAppCore::GetUIDirectory() { return CommonString(""); }
