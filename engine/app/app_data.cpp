// The engine settings object and its two file layouts (raw block and field by field).
#include "app_data.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include <sys/stat.h>

#include "byte_order.h"
#include "files.h"
#include "game_base.h"
#include "serialize.h"
#include "terminal_log.h"

static const char kMainFile[] = "global.opt";
static const char kBackupFile[] = "global_backup.opt";
static const char kEndMarker[] = "BasicDataEnd";

// Why the last settings file read was refused, for its line.
static char g_refusal[120];

u32 Convert4CharToInt(const char* s) {
  if (!s) return 0;
  return ReadLe32((const u8*)s);
}

CBasicApplicationData::CBasicApplicationData() {
  m_nStartSignature = Convert4CharToInt("APPS");
  m_nEndSignature = Convert4CharToInt("APPE");
  memset(m_aValues, 0, sizeof(m_aValues));
  memset(m_aControlData, 0, sizeof(m_aControlData));
}

void CBasicApplicationData::SetDefaultControlsData() {
  for (int i = 1; i <= 5; i++)
    m_aControlData[i] = 0;
}

void CBasicApplicationData::SetDefaultApplicationData() {
  m_nVolume = 50;
  m_nMusicVolume = 50;
  m_nOrientation = 0;
  m_nSerializeMethod = 1;
  m_bSoundOn = 1;
  m_bMusicOn = 1;
  m_bMuted = 0;
  SetDefaultControlsData();
}

void CBasicApplicationData::RestoreDataSignatures() {
  m_nStartSignature = Convert4CharToInt("APPS");
  m_nEndSignature = Convert4CharToInt("APPE");
  if (m_pDerivedStart && m_pDerivedEnd && m_pDerivedStart < m_pDerivedEnd) {
    *m_pDerivedStart = Convert4CharToInt("DRVS");
    *m_pDerivedEnd = Convert4CharToInt("DRVE");
  }
}

const char* CBasicApplicationData::OutOfRange() {
  const struct {
    const char* name;
    u8 value;
  } switches[] = {
      {"the sound switch", m_bSoundOn}, {"the music switch", m_bMusicOn}, {"the mute switch", m_bMuted}};
  for (const auto& sw : switches)
    if (sw.value > 1) {
      snprintf(g_refusal, sizeof g_refusal, "%s is %d where it is 0 or 1", sw.name, sw.value);
      return g_refusal;
    }
  const struct {
    const char* name;
    int value;
  } volumes[] = {{"the volume", m_nVolume}, {"the music volume", m_nMusicVolume}};
  for (const auto& v : volumes)
    if (v.value < 0 || v.value > 100) {
      snprintf(g_refusal, sizeof g_refusal, "%s is %d where it is 0..100", v.name, v.value);
      return g_refusal;
    }
  if (m_nOrientation < -2 || m_nOrientation > 2 || m_nOrientation == -1) {
    snprintf(g_refusal, sizeof g_refusal, "the orientation is %d where it is -2, 0, 1 or 2", m_nOrientation);
    return g_refusal;
  }
  return nullptr;
}

bool CBasicApplicationData::Serialize(IFile* file, bool write) {
  if (write) m_nSerializeMethod = 1;
  SerializeHelper2 s;
  s.m_pFile = file;
  s.m_bWriting = write;
  s.m_bOk = true;
  s.m_nMissing = 0;
  s.Serialize(m_nSerializeMethod);
  // One byte each, 0 or 1: read as they are, so that another value is seen.
  unsigned char soundOn = m_bSoundOn != 0, musicOn = m_bMusicOn != 0, muted = m_bMuted != 0;
  s.Serialize(soundOn);
  s.Serialize(m_nVolume);
  s.Serialize(musicOn);
  s.Serialize(m_nMusicVolume);
  s.Serialize(muted);
  s.Serialize(m_nOrientation);
  for (int i = 0; i < APPDATA_NUM_VALUES; i++) {
    s.Serialize(m_aValues[i]);
    s.Serialize(m_aControlData[i]);
  }
  if (!write) {
    m_bSoundOn = soundOn;
    m_bMusicOn = musicOn;
    m_bMuted = muted;
  }
  CommonString end(kEndMarker);
  s.Serialize(end);
  g_refusal[0] = 0;
  if (!write && !end.IsEqual(kEndMarker)) return false;
  if (!(s.m_bOk && s.m_nMissing == 0)) return false;
  return write || !OutOfRange();
}

// The raw block, laid out as it lies in memory on the device (padding written as zero).

bool CBasicApplicationData::WriteAppData(IFile* file) {
  if (!file) return false;
  u8 block[APPDATA_RAW_SIZE] = {};
  WriteLe32(block + 0, m_nStartSignature);
  block[4] = m_bSoundOn;
  WriteLe32(block + 8, (u32)m_nVolume);
  block[12] = m_bMusicOn;
  WriteLe32(block + 16, (u32)m_nMusicVolume);
  block[20] = m_bMuted;
  for (int i = 0; i < APPDATA_NUM_VALUES; i++)
    WriteLe32(block + 24 + 4 * i, (u32)m_aValues[i]);
  memcpy(block + 152, m_aControlData, APPDATA_NUM_VALUES);
  WriteLe32(block + 184, (u32)m_nOrientation);
  WriteLe32(block + 188, m_nEndSignature);
  if (file->WriteData(block, APPDATA_RAW_SIZE) != APPDATA_RAW_SIZE) return false;
  if (m_pDerivedStart && m_pDerivedEnd && m_pDerivedStart < m_pDerivedEnd) {
    int n = (int)((char*)m_pDerivedEnd - (char*)m_pDerivedStart) + 4;
    if (file->WriteData(m_pDerivedStart, n) != n) return false;
  }
  return true;
}

bool CBasicApplicationData::ReadAppData(IFile* file) {
  if (!file) return false;
  u8 block[APPDATA_RAW_SIZE];
  int got = file->ReadData(block, APPDATA_RAW_SIZE);
  bool ok = got == APPDATA_RAW_SIZE;
  if (ok) {
    m_nStartSignature = ReadLe32(block + 0);
    m_bSoundOn = block[4];
    m_nVolume = (int)ReadLe32(block + 8);
    m_bMusicOn = block[12];
    m_nMusicVolume = (int)ReadLe32(block + 16);
    m_bMuted = block[20];
    for (int i = 0; i < APPDATA_NUM_VALUES; i++)
      m_aValues[i] = (int)ReadLe32(block + 24 + 4 * i);
    memcpy(m_aControlData, block + 152, APPDATA_NUM_VALUES);
    m_nOrientation = (int)ReadLe32(block + 184);
    m_nEndSignature = ReadLe32(block + 188);
    ok = m_nStartSignature == Convert4CharToInt("APPS") && m_nEndSignature == Convert4CharToInt("APPE");
    g_refusal[0] = 0;
    if (ok) ok = !OutOfRange();
  }
  if (ok && m_pDerivedStart && m_pDerivedEnd && m_pDerivedStart < m_pDerivedEnd) {
    int n = (int)((char*)m_pDerivedEnd - (char*)m_pDerivedStart) + 4;
    ok = file->ReadData(m_pDerivedStart, n) == n && *m_pDerivedStart == Convert4CharToInt("DRVS") &&
         *m_pDerivedEnd == Convert4CharToInt("DRVE");
  }
  if (!ok) RestoreDataSignatures();
  return ok;
}

static CommonString SettingsPath(CGameBase* game, const char* name) {
  return game->GetSaveDirectory() + CommonString(name);
}

static FileSaveGuard& Guard(CGameBase* game, const char* name) {
  return game->m_SettingsSaves[strcmp(name, kBackupFile) == 0 ? 1 : 0];
}

// A settings file that is there but cannot be read is held: its volumes and scheme may be the
// player's only copy, so nothing this run saves replaces it. Said once, where it is found.
static void HoldUnreadable(CGameBase* game, const char* name, int err) {
  Guard(game, name).held = true;
  LogProblem("settings: cannot open '%s' (%s); it is not used, and not saved over while it is there",
             SettingsPath(game, name).c_str(), strerror(err));
}

// Both layouts reach the disk through a memory file, so the old file is replaced atomically
// and a failed write is reported, once for each file until a save of it succeeds.
static bool FlushTo(CGameBase* game, IMemFile* file, const char* name) {
  CommonString path = SettingsPath(game, name);
  FileSaveGuard& guard = Guard(game, name);
  if (!guard.MayReplace(path.c_str())) return false;
  bool ok = file->FlushDataToFile(game, path.c_str()) == 1;
  int err = ok ? 0 : errno;
  if (guard.Failed(err))
    LogProblem("settings: could not save '%s' (%s)%s", path.c_str(), FileErrorText(err),
               PreviousFileKept(path.c_str()));
  return ok;
}

// Writes the settings into a memory file and flushes it over the main file.
template <class Fill> static bool WriteSettings(CGameBase* game, Fill fill) {
  IMemFile* file = game->CreateMemoryFileObject();
  if (!file) return false;
  bool ok = file->Create(32000) == 1 && fill(file) && FlushTo(game, file, kMainFile);
  file->Close();
  delete file;
  return ok;
}

// Loads one settings file whole from disk (never from the packs) and hands it to parse at its
// start; then does after(file, parsed) before the file goes.
template <class Parse, class After>
static bool ReadSettings(CGameBase* game, const char* name, Parse parse, After after) {
  CommonString path = SettingsPath(game, name);
  // No settings yet is the normal first start: only a file that is there and cannot be opened or
  // read is reported.
  struct stat st;
  if (stat(DiskPathFromEnginePath(path.c_str()).c_str(), &st) != 0 && errno == ENOENT) return false;
  IMemFile* file = game->CreateMemoryFileObject();
  if (!file) return false;
  bool ok = file->OpenOnDisk(game, path.c_str(), FILE_MODE_READ) == 1;
  int err = ok ? 0 : errno;
  // A file larger than any settings file is refused unread, as a damaged one is.
  bool refused = err == EFBIG;
  std::string why = refused ? std::string(" (it ") + TooLargeReason() + ")" : std::string();
  // ENOENT: gone since, or not a regular file, which the file layer has said.
  if (!ok && !refused && err != ENOENT) HoldUnreadable(game, name, err);
  if (ok) {
    file->Seek(0, FILE_SEEK_BEGIN);
    g_refusal[0] = 0;
    ok = parse(file);
    refused = !ok;
    if (g_refusal[0]) why = std::string(" (") + g_refusal + ")";
    after(file, ok);
  }
  file->Close();
  delete file;
  // A refused file is not lost: it is kept aside, as a refused progress file is, and the next save
  // writes a fresh one; one that cannot be moved is held where it is.
  if (refused) {
    CommonString kept = KeepFileAside(path.c_str());
    Guard(game, name).held = kept.IsEmpty();
    if (kept.IsEmpty())
      LogProblem("settings: '%s' is damaged%s and was not used; it cannot be moved aside (%s) and is not "
                 "saved over",
                 path.c_str(), why.c_str(), strerror(errno));
    else
      LogProblem("settings: '%s' is damaged%s and was not used; it is kept as '%s'", path.c_str(),
                 why.c_str(), kept.c_str());
  }
  return ok;
}

template <class Parse> static bool ReadSettings(CGameBase* game, const char* name, Parse parse) {
  return ReadSettings(game, name, parse, [](IMemFile*, bool) {});
}

bool CBasicApplicationData::WriteRaw(CGameBase* game) {
  return WriteSettings(game, [this](IMemFile* f) { return WriteAppData((IFile*)f); });
}

bool CBasicApplicationData::ReadRaw(CGameBase* game) {
  bool ok = ReadSettings(game, kMainFile, [this](IMemFile* f) { return ReadAppData((IFile*)f); });
  if (!ok) RestoreDataSignatures();
  return ok;
}

bool CBasicApplicationData::WriteAppData_Method2(CGameBase* game) {
  return WriteSettings(game, [this](IMemFile* f) { return Serialize(f, true); });
}

bool CBasicApplicationData::ReadSerializedFrom(CGameBase* game, const char* name) {
  return ReadSettings(game, name, [this](IMemFile* f) { return Serialize(f, false); });
}

bool CBasicApplicationData::ReadAppData_Method2(CGameBase* game) {
  return ReadSerializedFrom(game, kMainFile);
}

bool CBasicApplicationData::WriteAppData(CGameBase* game) {
  if (!game) return false;
  return GetSerializeMethod() == 1 ? WriteAppData_Method2(game) : WriteRaw(game);
}

bool CBasicApplicationData::ReadAppData(CGameBase* game) {
  if (!game) return false;
  return GetSerializeMethod() == 1 ? ReadAppData_Method2(game) : ReadRaw(game);
}

bool CBasicApplicationData::ReadAppDataBackup(CGameBase* game) {
  if (!game || GetSerializeMethod() != 1) return false;
  return ReadSerializedFrom(game, kBackupFile);
}

void CBasicApplicationData::BackupAppData(CGameBase* game) {
  if (!game) return;
  // Copy the main file only when it reads back whole and valid; the old backup is replaced by
  // rename, never deleted first, so a failure leaves it as it was. An old backup that is there but
  // cannot be read is not replaced: it was never read, and may be the only good copy.
  CommonString backup = SettingsPath(game, kBackupFile);
  if (!Guard(game, kBackupFile).held && ThereButUnreadable(backup.c_str()))
    HoldUnreadable(game, kBackupFile, errno);
  ReadSettings(
      game, kMainFile,
      [this](IMemFile* f) {
        return GetSerializeMethod() == 1 ? Serialize(f, false) : ReadAppData((IFile*)f);
      },
      [game](IMemFile* f, bool valid) {
        if (!valid) return;
        f->Seek(f->GetSize(), FILE_SEEK_BEGIN);
        FlushTo(game, f, kBackupFile);
      });
}
