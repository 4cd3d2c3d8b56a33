// What the music stream providers share: rates, volume, fades, the pack file and the read buffer.
#include "streaming_provider.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "byte_order.h"
#include "pcm_limits.h"
#include "sound_system.h"
#include "zip_pack.h"

// Read buffer shared by the stream providers, with its size kept beside it.
u8* g_pReadBuffer = nullptr;
int g_nReadBufferSize = 0;

// The size is reset with the pointer, so no caller sees a size for a freed buffer.
void ReleaseStreamReadBuffer() {
  free(g_pReadBuffer);
  g_pReadBuffer = nullptr;
  g_nReadBufferSize = 0;
}

// ---------------------------------------------------------------------------------------------
// Shared

CStreamingProviderBase::CStreamingProviderBase(CAppCore* app, ISoundSystem* soundSystem) : m_pApp(app) {
  // Without a sound system, or on a non-positive answer, the output rate falls back to 22050 Hz.
  int rate = soundSystem ? soundSystem->GetSamplingRate() : 22050;
  m_nOutputRate = rate > 0 ? (u32)rate : 22050;
}

CStreamingProviderBase::~CStreamingProviderBase() { CloseFile(); }

void CStreamingProviderBase::CloseFile() {
  delete m_pFile;
  m_pFile = nullptr;
}

bool CStreamingProviderBase::LoadStream(const char* path) {
  Unload();
  // Set only once the pack entry has opened, so any failure leaves it false.
  m_bFileOpened = false;
  if (!path) return false;
  CZipElementFile* file = new (std::nothrow) CZipElementFile();
  if (!file) return false;
  if (!file->Open(m_pApp, path, FILE_MODE_READ)) {
    delete file;
    return false;
  }
  m_bFileOpened = true;
  return LoadStreamFromFile(file, path);
}

bool CStreamingProviderBase::SetRates(u32 fileRate, u32 channels) {
  if (fileRate < kMinSampleRate || fileRate > kMaxSampleRate || channels < 1 || channels > 2) return false;
  m_nFileRate = fileRate;
  m_nChannels = channels;
  // Step is the file-to-output rate ratio with 8 fractional bits: 44100 Hz into 48000 Hz gives
  // 11289600 / 48000 = 235, about 0.92 file samples per output sample.
  m_nStep = (u32)((int)(fileRate << 8) / (int)m_nOutputRate);
  return m_nStep > 0;
}

int CStreamingProviderBase::NextLevel() {
  int level = (int)m_nVolume;
  if (m_bFadeOut) {
    // Level falls with the counter: volume 100, length 48000, counter 24000 gives 50; at counter 0
    // it stays 0.
    level = m_nFadeOutLength > 0 ? (int)((int64_t)m_nVolume * m_nFadeOutCounter / m_nFadeOutLength) : 0;
    if (m_nFadeOutCounter > 0) m_nFadeOutCounter--;
  } else if (m_bFadeIn && m_nFadeInLength > 0) {
    // The rising twin: the counter starts at the length, so the first level is 0 and reaches full
    // volume as the counter runs out.
    level = (int)((int64_t)m_nVolume * (m_nFadeInLength - m_nFadeInCounter) / m_nFadeInLength);
    if (m_nFadeInCounter > 0) m_nFadeInCounter--;
  }
  return level;
}

void CStreamingProviderBase::SetFadeIn(FIXED_FLOAT seconds) {
  if (!m_bPlaying) return;
  // The shift treats seconds as having 8 fractional bits: at 48000 Hz, 512 (2.0) gives 96000.
  int64_t length = ((int64_t)m_nOutputRate * seconds) >> 8;
  if (length < 0) length = 0;
  if (length > INT_MAX) length = INT_MAX;
  int counter = (int)length;
  // Continue from the level a running fade-out has reached, without a jump.
  if (m_bFadeOut && m_nFadeOutLength > 0) {
    // A fade-out at counter 250 of 1000 has done 0.75, so a 400-long fade-in starts at counter
    // 300, which is the same 25 percent level.
    double done = 1.0 - (double)m_nFadeOutCounter / (double)m_nFadeOutLength;
    int64_t c = (int64_t)((double)length * done);
    counter = (int)(c < 0 ? 0 : (c > length ? length : c));
  }
  m_bFadeOut = false;
  m_bFadeIn = true;
  m_nFadeInLength = (int)length;
  m_nFadeInCounter = counter;
}

void CStreamingProviderBase::StopWithFadeOut(FIXED_FLOAT seconds) {
  if (!m_bPlaying) return;
  int64_t length = ((int64_t)m_nOutputRate * seconds) >> 8;
  // A zero or negative time still makes a one-step fade.
  if (length < 1) length = 1;
  if (length > INT_MAX) length = INT_MAX;
  m_bFadeOut = true;
  m_nFadeOutLength = m_nFadeOutCounter = (int)length;
}
