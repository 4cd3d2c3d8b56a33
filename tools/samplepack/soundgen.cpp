// soundgen: the sample pack's sounds. Every effect of the sound table becomes a short sound of its
// own, every soundtrack a looping theme (sound_synth.h); each is written as a WAV image and encoded
// to OGG by oggenc, with a fixed stream serial so that two builds give the same bytes.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "sound_names.h"
#include "sound_synth.h"

namespace fs = std::filesystem;

namespace {

using samplepack::Effect;
using samplepack::Theme;

// Little-endian, low byte first, as the WAV header and 16-bit samples require.
void PutU16(std::string& s, uint16_t v) {
  s += (char)(v & 255);
  s += (char)(v >> 8);
}
// Low half first, so 0x00012345 becomes the bytes 45 23 01 00.
void PutU32(std::string& s, uint32_t v) {
  PutU16(s, (uint16_t)(v & 0xffff));
  PutU16(s, (uint16_t)(v >> 16));
}

bool WriteWav(const std::string& path, const std::vector<float>& samples, int rate) {
  std::string data;
  for (float f : samples) {
    // Samples are clamped to -1..1 and scaled by 30000 rather than 32767, so a full-scale sample
    // becomes 30000 and leaves a little headroom.
    float c = std::max(-1.0f, std::min(1.0f, f));
    PutU16(data, (uint16_t)(int16_t)std::lround(c * 30000.0f));
  }
  std::string wav = "RIFF";
  // The RIFF size counts everything after its own eight bytes: the 36 remaining header bytes plus
  // the data, so 1000 samples give 36 + 2000 = 2036.
  PutU32(wav, (uint32_t)(36 + data.size()));
  wav += "WAVEfmt ";
  PutU32(wav, 16);
  PutU16(wav, 1); // PCM
  PutU16(wav, 1); // mono
  PutU32(wav, (uint32_t)rate);
  // Bytes per second here, then bytes per frame, both for a single 16-bit channel.
  PutU32(wav, (uint32_t)rate * 2);
  PutU16(wav, 2);
  PutU16(wav, 16);
  wav += "data";
  PutU32(wav, (uint32_t)data.size());
  wav += data;
  std::ofstream out(path, std::ios::binary);
  out << wav;
  // False when the file could not be opened or written.
  return (bool)out;
}

bool Encode(const std::string& oggenc, const std::string& dir, const std::string& name,
            const std::vector<float>& samples, int rate, int serial) {
  std::string wav = dir + "/" + name + ".wav", ogg = dir + "/" + name + ".ogg";
  if (!WriteWav(wav, samples, rate)) {
    fprintf(stderr, "soundgen: cannot write %s\n", wav.c_str());
    return false;
  }
  // Paths are wrapped in single quotes for the shell, and the fixed serial makes the Ogg output
  // repeat byte for byte.
  std::string command =
      "'" + oggenc + "' -Q -q 3 --serial " + std::to_string(serial) + " -o '" + ogg + "' '" + wav + "'";
  int status = std::system(command.c_str());
  // The WAV image is removed whether oggenc succeeded or not.
  fs::remove(wav);
  if (status != 0) {
    fprintf(stderr, "soundgen: oggenc failed on %s\n", name.c_str());
    return false;
  }
  return true;
}

} // namespace

int main(int argc, char** argv) {
  std::string out, oggenc = "oggenc";
  // Flags are read in pairs, so an unknown flag and its value are skipped and a trailing lone
  // argument is ignored.
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!strcmp(argv[i], "--out"))
      out = argv[i + 1];
    else if (!strcmp(argv[i], "--oggenc"))
      oggenc = argv[i + 1];
  }
  if (out.empty()) {
    fputs("usage: soundgen --out DIR [--oggenc PATH]: writes DIR/sounds/NAME.ogg\n", stderr);
    return 2;
  }
  std::string dir = out + "/sounds";
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir, ec);
  if (ec) {
    fprintf(stderr, "soundgen: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
    return 1;
  }
  // Serials start at 1 and rise only when a file is encoded: effects first, then the themes
  // continue the count.
  int count = 0, serial = 1;
  const sounds::Effect* effects = sounds::Effects(&count);
  int written = 0;
  for (int i = 0; i < count; ++i) {
    // The directory was emptied above, so an existing file can only come from an earlier effect of
    // the same name in this run; the skip spends no serial and is not counted in written.
    if (fs::exists(dir + "/" + effects[i].name + ".ogg")) continue; // one file may serve twice
    if (!Encode(oggenc, dir, effects[i].name, Effect(effects[i].name), samplepack::kEffectRate, serial++))
      return 1;
    ++written;
  }
  int music = 0;
  const char* const* themes = sounds::MusicFiles(&music);
  for (int i = 0; i < music; ++i)
    if (!Encode(oggenc, dir, themes[i], Theme(themes[i]), samplepack::kThemeRate, serial++)) return 1;
  printf("soundgen: %d effects, %d themes\n", written, music);
  return 0;
}
