// ZIP pack reader: the central directory held in memory, name lookup by hash, stored and
// raw-deflated entries; and the pack entry file that streams a stored entry.
#include "zip_pack.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>
#include <sys/stat.h>
#include <zlib.h>

#include "app_core.h"
#include "byte_order.h"
#include "quellar_utils.h"
#include "terminal_log.h"

namespace {

// The four-byte signatures are compared against the first little-endian word of the end record, of
// each directory header and of each local header. The sizes are the fixed part of each record,
// before any name, extra field or comment that follows it.
const unsigned int kDirHeaderSig = 0x06054B50;
const unsigned int kDirFileHeaderSig = 0x02014B50;
const unsigned int kLocalHeaderSig = 0x04034B50;
const int kDirHeaderSize = 22;
const int kDirFileHeaderSize = 46;
const int kLocalHeaderSize = 30;

// Decodes the 22-byte end record at the file's current position, little-endian field by field. It
// answers false only when fewer than 22 bytes arrive, so the caller must still check sig itself.
bool Read_TZipDirHeader(IFile* file, TZipDirHeader* h) {
  unsigned char b[kDirHeaderSize];
  if (file->ReadData(b, kDirHeaderSize) != kDirHeaderSize) return false;
  h->sig = ReadLe32(b);
  h->nDisk = ReadLe16(b + 4);
  h->nStartDisk = ReadLe16(b + 6);
  h->nDirEntries = ReadLe16(b + 8);
  h->totalDirEntries = ReadLe16(b + 10);
  h->dirSize = ReadLe32(b + 12);
  h->dirOffset = ReadLe32(b + 16);
  h->cmntLen = ReadLe16(b + 20);
  return true;
}

// Reads only the fixed 30 bytes. The name and extra field that follow are left unread, which is
// why LocateEntryData seeks past fnameLen + xtraLen afterwards.
bool Read_TZipLocalHeader(IFile* file, TZipLocalHeader* h) {
  unsigned char b[kLocalHeaderSize];
  if (file->ReadData(b, kLocalHeaderSize) != kLocalHeaderSize) return false;
  h->sig = ReadLe32(b);
  h->version = ReadLe16(b + 4);
  h->flag = ReadLe16(b + 6);
  h->compression = ReadLe16(b + 8);
  h->modTime = ReadLe16(b + 10);
  h->modDate = ReadLe16(b + 12);
  h->crc32 = ReadLe32(b + 14);
  h->cSize = ReadLe32(b + 18);
  h->ucSize = ReadLe32(b + 22);
  h->fnameLen = ReadLe16(b + 26);
  h->xtraLen = ReadLe16(b + 28);
  return true;
}

// The directory walk has checked that all 46 bytes lie inside the buffer.
void Copy_TZipDirFileHeader(const unsigned char* b, TZipDirFileHeader* h) {
  // Offsets follow the 46-byte directory header; hdrOffset at 42 is where LocateEntryData seeks to
  // find the local header.
  h->sig = ReadLe32(b);
  h->verMade = ReadLe16(b + 4);
  h->verNeeded = ReadLe16(b + 6);
  h->flag = ReadLe16(b + 8);
  h->compression = ReadLe16(b + 10);
  h->modTime = ReadLe16(b + 12);
  h->modDate = ReadLe16(b + 14);
  h->crc32 = ReadLe32(b + 16);
  h->cSize = ReadLe32(b + 20);
  h->ucSize = ReadLe32(b + 24);
  h->fnameLen = ReadLe16(b + 28);
  h->xtraLen = ReadLe16(b + 30);
  h->cmntLen = ReadLe16(b + 32);
  h->diskStart = ReadLe16(b + 34);
  h->intAttr = ReadLe16(b + 36);
  h->extAttr = ReadLe32(b + 38);
  h->hdrOffset = ReadLe32(b + 42);
}

// zlib's CRC-32 over any length (its own takes an unsigned int at a time).
unsigned int Crc32Of(const unsigned char* data, size_t size) {
  // Each call takes at most 2^30 bytes, so the length always fits zlib's uInt, and each call
  // carries on the running crc. For example, 3 GiB is summed as three calls.
  uLong crc = crc32(0L, Z_NULL, 0);
  while (size > 0) {
    uInt n = size > (1u << 30) ? (1u << 30) : (uInt)size;
    crc = crc32(crc, data, n);
    data += n;
    size -= n;
  }
  return (unsigned int)crc;
}

} // namespace

CiPhoneZipFileReader::CiPhoneZipFileReader(CAppCore* game) : m_pGame(game), m_NameTable(500) {}

CiPhoneZipFileReader::~CiPhoneZipFileReader() { Close(); }

// The pointer table m_pEntries lives inside the m_pDirData block, so it is only nulled, never
// deleted on its own. The name table's pointers also point into that block and are dropped with
// it. Init and each of its failure paths call this, so a half-opened pack keeps nothing. Always
// answers 1.
int CiPhoneZipFileReader::Close() {
  m_nEntries = 0;
  delete[] m_pSaid;
  m_pSaid = nullptr;
  delete[] m_pDirData;
  m_pDirData = nullptr;
  m_pEntries = nullptr;
  m_NameTable.RemoveAll();
  if (m_pPackFile) {
    m_pPackFile->Close();
    delete m_pPackFile;
    m_pPackFile = nullptr;
  }
  m_nPackSize = 0;
  return 1;
}

// Shifts by four per byte over exactly length bytes, because directory names are not terminated.
// When a high nibble appears, it is folded back into bits 4 to 7 and then cleared. Bytes are
// sign-extended first, so a byte above 127 adds a negative value. The result is masked to 31 bits.
unsigned int CiPhoneZipFileReader::CalculateHashCodeLen(const char* text, int length) {
  unsigned int h = 0;
  for (int i = 0; i < length; i++) {
    h = (h << 4) + (unsigned int)(int)(signed char)text[i];
    unsigned int g = h & 0xF0000000u;
    if (g) h = (h ^ (g >> 24)) & ~g;
  }
  return h & 0x7FFFFFFFu;
}

// IndexFromName compares this against the stored CalculateHashCodeLen values, so a name is only
// found when both give the same hash for the same bytes.
unsigned int CiPhoneZipFileReader::CalculateHashCode(const char* text) {
  return (unsigned int)GetHashCode(text);
}

CommonString CiPhoneZipFileReader::GetZipDirectory() { return m_PackDirectory; }

// The loop below cuts m_PackDirectory back to its last separator; for example "packs\\common.zip"
// becomes "packs\\". The loop stops at index 1, so a path with no separator keeps only its first
// character.
int CiPhoneZipFileReader::Init(const char* path) {
  Close();
  m_PackDirectory = path;
  m_PackPath = path;
  if (m_PackDirectory.IsEmpty()) return ZIP_CANNOT_OPEN;
  char* dir = m_PackDirectory.GetData();
  for (int i = (int)strlen(dir) - 1; i >= 1 && dir[i] != '\\' && dir[i] != '/'; i--)
    dir[i] = 0;

  // Whoever opens a pack says why it did not open: something other than a file in its place is
  // refused here, before the file layer would say so as well. (Its open never waits in any case.)
  struct stat st;
  // If stat succeeds on something that is not a regular file, such as a directory, the pack fails
  // here. If stat itself fails, the open below decides.
  if (stat(DiskPathFromEnginePath(path).c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return ZIP_CANNOT_OPEN;
  m_pPackFile = NewDiskFileObject(m_pGame);
  if (!m_pPackFile) return ZIP_NO_MEMORY;
  if (!m_pPackFile->Open(m_pGame, path, FILE_MODE_READ)) {
    delete m_pPackFile;
    m_pPackFile = nullptr;
    return ZIP_CANNOT_OPEN;
  }
  m_nPackSize = m_pPackFile->GetSize();

  // A pack has no archive comment: the end record is the last 22 bytes.
  TZipDirHeader end;
  // A file shorter than 22 bytes fails before any seek is tried.
  if (m_nPackSize < kDirHeaderSize || !m_pPackFile->Seek(-kDirHeaderSize, FILE_SEEK_END)) {
    Close();
    return ZIP_CANNOT_OPEN;
  }
  // endPos is the start of the end record, and the directory is taken to end exactly there. The
  // record's dirOffset field is not used.
  long endPos = m_pPackFile->GetCurPos();
  if (!Read_TZipDirHeader(m_pPackFile, &end) || end.sig != kDirHeaderSig) {
    Close();
    return ZIP_CANNOT_OPEN;
  }
  // The directory ends where the end record begins.
  if ((long long)end.dirSize > endPos || !m_pPackFile->Seek(endPos - (long)end.dirSize, FILE_SEEK_BEGIN)) {
    Close();
    return ZIP_CANNOT_OPEN;
  }
  // Only nDirEntries is used; totalDirEntries is not read again.
  int count = end.nDirEntries;
  size_t dirSize = end.dirSize;
  // Each entry needs at least 46 bytes. For example, 100 entries in a 4,000-byte directory (less
  // than 4,600) count as damaged. With at most 65,535 entries the product cannot overflow.
  if ((size_t)count * kDirFileHeaderSize > dirSize || dirSize > kZipMostDirectoryBytes) {
    Close();
    return ZIP_DAMAGED;
  }
  // Rounds dirSize up to a multiple of the pointer size so the pointer table placed right after
  // the directory bytes is aligned. With 8-byte pointers, 1,001 bytes become 1,008, and count*8
  // bytes of table follow in the same allocation.
  size_t tableOffset =
      (dirSize + sizeof(unsigned char*) - 1) / sizeof(unsigned char*) * sizeof(unsigned char*);
  m_pDirData = new (std::nothrow) unsigned char[tableOffset + sizeof(unsigned char*) * (size_t)count];
  if (!m_pDirData) {
    Close();
    return ZIP_NO_MEMORY;
  }
  memset(m_pDirData, 0, tableOffset + sizeof(unsigned char*) * (size_t)count);
  // The int casts hold, because dirSize is at most kZipMostDirectoryBytes.
  if (m_pPackFile->ReadData(m_pDirData, (int)dirSize) != (int)dirSize) {
    Close();
    return ZIP_DAMAGED;
  }
  m_pEntries = (unsigned char**)(m_pDirData + tableOffset);
  // An empty pack answers ZIP_OK but leaves m_nEntries at 0. Later lookups then answer
  // ZIP_NOT_LOADED, and get_FilesCount answers ZIP_NO_ENTRIES.
  if (count == 0) return ZIP_OK;

  // Every header and name must lie inside the bytes read.
  size_t off = 0;
  for (int i = 0; i < count; i++) {
    // The 46-byte bound is checked before the length fields at +28, +30 and +32 are read.
    if (off + kDirFileHeaderSize > dirSize) {
      Close();
      return ZIP_DAMAGED;
    }
    unsigned char* h = m_pDirData + off;
    size_t nameLen = ReadLe16(h + 28);
    // next is the start of the following header: 46 bytes plus the name, extra field and comment
    // lengths. For example, a 10-byte name with nothing else gives 56 bytes on.
    size_t next = off + kDirFileHeaderSize + nameLen + ReadLe16(h + 30) + ReadLe16(h + 32);
    if (ReadLe32(h) != kDirFileHeaderSig || next > dirSize) {
      Close();
      return ZIP_DAMAGED;
    }
    char* name = (char*)h + kDirFileHeaderSize;
    // Separators are rewritten in place in the directory buffer. Every later lookup and printed
    // name therefore uses backslashes.
    for (size_t k = 0; k < nameLen; k++)
      if (name[k] == '/') name[k] = '\\';
    m_pEntries[i] = h;
    off = next;
  }
  m_nEntries = count;
  // The flags start at zero. If this allocation fails, m_pSaid stays null and SayNotUsed says
  // nothing for any entry.
  m_pSaid = new (std::nothrow) unsigned char[(size_t)count]();

  // Built in one block: the growth step becomes the entry count.
  m_NameTable.SetGrowthStep(count);
  for (int i = 0; i < count; i++) {
    char* name = (char*)m_pEntries[i] + kDirFileHeaderSize;
    int nameLen = ReadLe16(m_pEntries[i] + 28);
    // Table index i is directory index i. IndexFromName answers that index, and every by-index
    // accessor reads m_pEntries with it.
    m_NameTable.Add(MyMapPair{name, CalculateHashCodeLen(name, nameLen), nameLen});
  }
  return ZIP_OK;
}

// Scans every entry in order. It checks the hash first, then the length, then the bytes, so
// duplicate names resolve to the lowest index. Each lookup costs time in proportion to the entry
// count.
int CiPhoneZipFileReader::IndexFromName(const char* name, int* index) {
  if (!name || !index) return ZIP_NULL_ARGUMENT;
  if (m_nEntries == 0) return ZIP_NOT_LOADED;
  unsigned int h = CalculateHashCode(name);
  size_t len = strlen(name);
  for (int i = 0; i < m_NameTable.GetSize(); i++) {
    MyMapPair p = m_NameTable[i];
    if (p.hash == h && (size_t)p.nameLength == len && memcmp(p.name, name, len) == 0) {
      *index = i;
      return ZIP_OK;
    }
  }
  return ZIP_NOT_FOUND;
}

int CiPhoneZipFileReader::get_FileLength(int index, long* length) {
  if (!length) return ZIP_NULL_ARGUMENT;
  if (m_nEntries == 0) return ZIP_NOT_LOADED;
  if (index < 0 || index >= m_nEntries) return ZIP_BAD_INDEX;
  const unsigned char* h = m_pEntries[index];
  // Callers size a buffer by this before reading: a length the pack cannot hold (stored, more than the
  // whole pack; deflated, more than deflate's 1032:1 gives of its packed bytes) is a damaged entry.
  long long packed = ReadLe32(h + 20), size = ReadLe32(h + 24);
  // Offset 10 is the compression method, and 0 means stored. For a deflated entry, the packed size
  // is first capped at the pack size. For example, 1,000 packed bytes allow at most 1,032,064
  // bytes once unpacked.
  long long most = ReadLe16(h + 10) == 0 ? m_nPackSize : std::min(packed, (long long)m_nPackSize) * 1032 + 64;
  if (size > most) {
    SayDamaged(index, "its length is more than the pack can hold");
    return ZIP_DAMAGED;
  }
  *length = (long)size;
  return ZIP_OK;
}

// The name length is read from offset 28 of the directory header. An unloaded reader has
// m_nEntries 0, so every index answers -1.
int CiPhoneZipFileReader::GetFileNameLength(int index) const {
  if (index < 0 || index >= m_nEntries) return -1;
  return ReadLe16(m_pEntries[index] + 28);
}

// Either out pointer may be null to skip that value.
bool CiPhoneZipFileReader::GetEntryCheck(int index, unsigned int* crc32, int* method) const {
  if (index < 0 || index >= m_nEntries) return false;
  if (crc32) *crc32 = ReadLe32(m_pEntries[index] + 16);
  if (method) *method = ReadLe16(m_pEntries[index] + 10);
  return true;
}

// The reason is wrapped into the message; for example, why "x" is said as "is damaged (x)".
void CiPhoneZipFileReader::SayDamaged(int index, const char* why) {
  CommonString text = "is damaged (";
  SayNotUsed(index, (text + why + ")").c_str());
}

void CiPhoneZipFileReader::SayNotUsed(int index, const char* why) {
  // SayDamaged and SayNotUsed share one flag per entry. Once either has spoken for an entry,
  // neither speaks for it again.
  if (index < 0 || index >= m_nEntries || !m_pSaid || m_pSaid[index]) return;
  m_pSaid[index] = 1;
  int len = GetFileNameLength(index);
  // The precision argument bounds the name, since directory names carry no terminating zero.
  LogProblem("pack entry %.*s in %s %s; it is not used", len,
             (const char*)m_pEntries[index] + kDirFileHeaderSize, m_PackPath.c_str(), why);
}

int CiPhoneZipFileReader::get_FileName(int index, char* name) {
  if (!name) return ZIP_NULL_ARGUMENT;
  if (m_nEntries == 0) return ZIP_NOT_LOADED;
  if (index < 0 || index >= m_nEntries) return ZIP_BAD_INDEX;
  int len = GetFileNameLength(index);
  memcpy(name, m_pEntries[index] + kDirFileHeaderSize, (size_t)len);
  name[len] = 0;
  return ZIP_OK;
}

// An empty or unopened pack answers ZIP_NO_ENTRIES and leaves *count untouched.
int CiPhoneZipFileReader::get_FilesCount(long* count) {
  if (!count) return ZIP_NULL_ARGUMENT;
  if (m_nEntries == 0) return ZIP_NO_ENTRIES;
  *count = m_nEntries;
  return ZIP_OK;
}

// Leaves the pack file at the entry's first data byte.
int CiPhoneZipFileReader::LocateEntryData(int index, TZipDirFileHeader* central, TZipLocalHeader* local) {
  if (m_nEntries == 0 || !m_pPackFile) return ZIP_NOT_LOADED;
  if (index < 0 || index >= m_nEntries) return ZIP_BAD_INDEX;
  Copy_TZipDirFileHeader(m_pEntries[index], central);
  // An offset past the pack size is damaged at once. An offset near the end fails at the 30-byte
  // header read instead.
  if (central->hdrOffset > (unsigned int)m_nPackSize ||
      !m_pPackFile->Seek((long)central->hdrOffset, FILE_SEEK_BEGIN))
    return ZIP_DAMAGED;
  if (!Read_TZipLocalHeader(m_pPackFile, local) || local->sig != kLocalHeaderSig) return ZIP_DAMAGED;
  // Sizes kept in a data descriptor are zero here; the directory has them.
  if (local->cSize == 0 && central->cSize != 0) local->cSize = central->cSize;
  if (local->ucSize == 0 && central->ucSize != 0) local->ucSize = central->ucSize;
  // Skips the local name and extra field, whose lengths can differ from the directory's.
  if (!m_pPackFile->Seek((long)local->fnameLen + local->xtraLen, FILE_SEEK_CURRENT)) return ZIP_DAMAGED;
  return ZIP_OK;
}

int CiPhoneZipFileReader::ReadFileOffset(int index, long* offset) {
  if (!offset) return ZIP_NULL_ARGUMENT;
  TZipDirFileHeader central;
  TZipLocalHeader local;
  int r = LocateEntryData(index, &central, &local);
  if (r != ZIP_OK) return r;
  *offset = m_pPackFile->GetCurPos();
  return ZIP_OK;
}

// Damage is said once only for ZIP_DAMAGED and ZIP_BAD_METHOD. Bad indexes, an unloaded pack and a
// failed allocation stay silent.
int CiPhoneZipFileReader::ReadFile(int index, unsigned char* buffer) {
  if (!buffer) return ZIP_NULL_ARGUMENT;
  const char* why = "";
  int r = ReadEntry(index, buffer, &why);
  if (r == ZIP_DAMAGED || r == ZIP_BAD_METHOD) SayDamaged(index, why);
  return r;
}

// *why is set before each check, so whichever check fails leaves its own reason. The order is:
// locate the data, bound it by the pack size, then read it stored or inflate it.
int CiPhoneZipFileReader::ReadEntry(int index, unsigned char* buffer, const char** why) {
  TZipDirFileHeader central;
  TZipLocalHeader local;
  int r = LocateEntryData(index, &central, &local);
  *why = "its local header is missing or cut short";
  if (r != ZIP_OK) return r;
  long dataOffset = m_pPackFile->GetCurPos();
  *why = "its data runs past the end of the pack";
  // The sum is taken in long long, so an offset plus a 4 GiB size cannot overflow.
  if (dataOffset < 0 || (long long)dataOffset + local.cSize > m_nPackSize) return ZIP_DAMAGED;
  // A file with the sizes in a data descriptor has no CRC in its local header: the directory's holds.
  unsigned int crc = central.crc32;

  if (local.compression == 0) {
    // The caller's buffer holds the directory's size; any other amount would not fit or not fill it.
    *why = "its stored size differs from the directory's";
    if (local.cSize != central.ucSize) return ZIP_DAMAGED;
    *why = "its data cannot be read";
    if (local.cSize > 0 && m_pPackFile->ReadData(buffer, (int)local.cSize) != (int)local.cSize)
      return ZIP_DAMAGED;
    *why = "its bytes do not match their CRC-32";
    return Crc32Of(buffer, local.cSize) == crc ? ZIP_OK : ZIP_DAMAGED;
  }
  *why = "it is packed by a method other than stored or deflated";
  // Method 8 is deflate; every method other than 0 and 8 is refused.
  if (local.compression != 8) return ZIP_BAD_METHOD;

  // At least one byte is allocated, so an empty deflated entry still gets a buffer to point
  // next_in at.
  unsigned char* packed = (unsigned char*)calloc(local.cSize > 0 ? local.cSize : 1, 1);
  if (!packed) return ZIP_NO_MEMORY;
  *why = "its data cannot be read";
  if (local.cSize > 0 && m_pPackFile->ReadData(packed, (int)local.cSize) != (int)local.cSize) {
    free(packed);
    return ZIP_DAMAGED;
  }
  z_stream zs;
  memset(&zs, 0, sizeof(zs));
  zs.next_in = packed;
  zs.avail_in = local.cSize;
  zs.next_out = buffer;
  zs.avail_out = central.ucSize;
  // Negative window bits make zlib expect raw deflate data, with no zlib header or trailer.
  if (inflateInit2(&zs, -15) != Z_OK) {
    free(packed);
    return ZIP_DAMAGED;
  }
  // A single call with Z_FINISH. Output is capped at the directory's ucSize, the size the caller's
  // buffer was given.
  int z = inflate(&zs, Z_FINISH);
  unsigned long produced = zs.total_out;
  inflateEnd(&zs);
  free(packed);
  // A stream that stops short would leave stale bytes at the end of the buffer.
  bool streamOk = z == Z_STREAM_END || z == Z_OK || z == Z_BUF_ERROR;
  *why = "its deflated data is damaged";
  if (!streamOk || produced != central.ucSize) return ZIP_DAMAGED;
  *why = "its bytes do not match their CRC-32";
  return Crc32Of(buffer, central.ucSize) == crc ? ZIP_OK : ZIP_DAMAGED;
}

// A null reader stops the search. If the resolution pack is absent outside single-pack mode, the
// optional pack is never searched.
CiPhoneZipFileReader* FindPackEntry(CAppCore* game, const char* name, int* index) {
  if (!game || !name || !index) return nullptr;
  CiPhoneZipFileReader* order[3];
  int n = 0;
  order[n++] = game->m_pCommonPack;
  if (!game->m_bSinglePack) order[n++] = game->m_pResolutionPack;
  order[n++] = game->m_pOptionalPack;
  for (int i = 0; i < n; i++) {
    if (!order[i]) return nullptr;
    if (order[i]->IndexFromName(name, index) == ZIP_OK) return order[i];
  }
  return nullptr;
}

// ---------------------------------------------------------------------------------------------
// CZipElementFile

CZipElementFile::~CZipElementFile() { Close(); }

// Resets every field and closes the FILE. Open, OpenEntry and their failure paths call this, so a
// refused entry leaves nothing open.
void CZipElementFile::Close() {
  m_nDataOffset = 0;
  m_nSize = 0;
  m_nPackSize = 0;
  m_nPosition = 0;
  if (m_pFile) {
    fclose(m_pFile);
    m_pFile = nullptr;
  }
}

// With FILE_MODE_EXISTS, this only answers whether the name is found. It opens nothing and leaves
// IsOpened false.
int CZipElementFile::Open(CAppCore* game, const char* path, unsigned int mode) {
  Close();
  int index = 0;
  CiPhoneZipFileReader* reader = FindPackEntry(game, path, &index);
  if (!reader) return 0;
  if (mode & FILE_MODE_EXISTS) return 1;
  return OpenEntry(reader, index);
}

// The entry is read from the pack that holds it, whichever of the three that is.
int CZipElementFile::OpenEntry(CiPhoneZipFileReader* reader, int index) {
  Close();
  long length = 0, offset = 0;
  unsigned int crc = 0;
  int method = 0;
  if (!reader || !reader->GetEntryCheck(index, &crc, &method)) return 0;
  // errno is set first, so a length refused just below reads as a damaged entry. get_FileLength
  // has already said why.
  errno = EBADMSG;
  if (reader->get_FileLength(index, &length) != ZIP_OK || length > INT_MAX) return 0;
  // The entry's bytes are handed out as they lie in the pack.
  if (method != 0) {
    reader->SayDamaged(index, "it is deflated, and only a stored entry can be streamed");
    return 0;
  }
  if (reader->ReadFileOffset(index, &offset) != ZIP_OK) {
    reader->SayDamaged(index, "its local header is missing or cut short");
    Close();
    errno = EBADMSG;
    return 0;
  }
  // A separate FILE is opened on the pack, so streaming never moves the reader's own pack file
  // position.
  CommonString disk = DiskPathFromEnginePath(reader->GetPackPath().c_str());
  m_pFile = OpenRegularFile(disk.c_str(), "rb");
  if (!m_pFile || fseek(m_pFile, 0, SEEK_END) != 0) {
    Close();
    return 0;
  }
  long packSize = ftell(m_pFile);
  // The pack must fit an int and must contain the data offset; m_nPackSize stores it as an int.
  if (packSize <= 0 || packSize > INT_MAX || offset > packSize || fseek(m_pFile, offset, SEEK_SET) != 0) {
    Close();
    return 0;
  }
  m_nPackSize = (int)packSize;
  m_nDataOffset = offset;
  m_nSize = (int)length;
  m_nPosition = 0;
  // Read through once before anything is handed out: a damaged entry is refused whole, not found
  // out in the middle of a stream.
  if ((long long)offset + length > packSize || !EntryMatches(crc)) {
    reader->SayDamaged(index, (long long)offset + length > packSize ? "its data runs past the end of the pack"
                                                                    : "its bytes do not match their CRC-32");
    Close();
    errno = EBADMSG;
    return 0;
  }
  // EntryMatches consumed the entry, so the stream is returned to its first byte, where
  // m_nPosition is 0.
  fseek(m_pFile, offset, SEEK_SET);
  return IsOpened();
}

// Reads m_nSize bytes in 16 KiB chunks from the current position. For example, 40,000 bytes are
// read as 16,384 + 16,384 + 7,232. Any short read fails the whole check.
bool CZipElementFile::EntryMatches(unsigned int crc) {
  uLong sum = crc32(0L, Z_NULL, 0);
  unsigned char chunk[16384];
  long left = m_nSize;
  while (left > 0) {
    size_t want = left < (long)sizeof chunk ? (size_t)left : sizeof chunk;
    size_t got = fread(chunk, 1, want, m_pFile);
    if (got != want) return false;
    sum = crc32(sum, chunk, (uInt)got);
    left -= (long)got;
  }
  return (unsigned int)sum == crc;
}

// Positions count from the entry's first byte. The whence flags are tested in the order begin,
// current, end, and anything else is treated as begin. A target past the entry's end is accepted,
// and ReadData then answers 0.
int CZipElementFile::Seek(long offset, int whence) {
  if (!m_pFile) return 0;
  long long target = m_nPosition;
  if (whence & FILE_SEEK_BEGIN)
    target = offset;
  else if (whence & FILE_SEEK_CURRENT)
    target = (long long)m_nPosition + offset;
  else if (whence & FILE_SEEK_END)
    target = (long long)m_nSize + offset;
  else
    target = offset;
  // Nothing before the entry belongs to it.
  if (target < 0 || target > INT_MAX) return 0;
  if (fseek(m_pFile, (long)(m_nDataOffset + target), SEEK_SET) != 0) return 0;
  m_nPosition = (int)target;
  return 1;
}

// Reads are clamped to what is left of the entry. For example, at position 90 of 100, a request
// for 20 bytes answers 10. m_nPosition advances by what arrived, even when ferror then answers -1.
int CZipElementFile::ReadData(void* buffer, int count) {
  if (!m_pFile || count < 0 || (count > 0 && !buffer)) return -1;
  int left = m_nSize - m_nPosition;
  if (left < 0) left = 0;
  int n = count < left ? count : left;
  size_t got = n > 0 ? fread(buffer, 1, (size_t)n, m_pFile) : 0;
  m_nPosition += (int)got;
  if (ferror(m_pFile)) return -1;
  return (int)got;
}

// These go through ReadLittleEndian on this object, so they inherit ReadData's clamping at the
// entry's end.
int CZipElementFile::ReadInt(int* v) { return m_pFile ? ReadLittleEndian(this, v) : -1; }
int CZipElementFile::ReadUInt(unsigned int* v) { return m_pFile ? ReadLittleEndian(this, v) : -1; }
int CZipElementFile::ReadByte(unsigned char* v) { return m_pFile ? ReadLittleEndian(this, v) : -1; }
int CZipElementFile::ReadWord(unsigned short* v) { return m_pFile ? ReadLittleEndian(this, v) : -1; }

// Recomputes the position from ftell and brings m_nPosition back in step with it. A stream before
// the data start reads as 0.
int CZipElementFile::GetCurPos() {
  if (!m_pFile) return -1;
  long pos = ftell(m_pFile) - m_nDataOffset;
  if (pos < 0) pos = 0;
  m_nPosition = pos > INT_MAX ? INT_MAX : (int)pos;
  return m_nPosition;
}
