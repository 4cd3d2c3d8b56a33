// The sample pack's sounds as samples, synthesised from band-limited waves.
#include "sound_synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace samplepack {
namespace {

const double kPi = 3.14159265358979323846;

uint32_t Hash(const std::string& s) {
  uint32_t h = 2166136261u;
  for (unsigned char c : s)
    h = (h ^ c) * 16777619u;
  return h;
}

// A small deterministic noise source, white, or softened to the band below about 5 kHz that the
// effects' noise had at the themes' rate.
struct Noise {
  uint32_t state;
  double low = 0;
  double Next() {
    state = state * 1664525u + 1013904223u;
    return (double)(state >> 8) / (double)(1u << 24) * 2.0 - 1.0;
  }
  double Soft() {
    low += 0.45 * (Next() - low);
    return 1.6 * low;
  }
};

bool Has(const std::string& name, const char* word) { return name.find(word) != std::string::npos; }

// The weight of a partial at `hz`: whole up to an octave below half the rate, fading to nothing at it.
double PartialWeight(double hz, int rate) {
  const double nyquist = rate / 2.0;
  if (hz >= nyquist) return 0;
  return std::min(1.0, (nyquist - hz) / (nyquist / 2));
}

} // namespace

double BandLimitedSquare(double phase, double frequency, int rate) {
  double v = 0;
  for (int k = 1; k * frequency < rate / 2.0; k += 2)
    v += PartialWeight(k * frequency, rate) * std::sin(k * phase) / k;
  return v * 4 / kPi;
}

double BandLimitedSaw(double phase, double frequency, int rate) {
  double v = 0;
  for (int k = 1; k * frequency < rate / 2.0; ++k)
    v += PartialWeight(k * frequency, rate) * std::sin(k * phase) / k;
  return -v * 2 / kPi;
}

std::vector<float> Effect(const std::string& name) {
  uint32_t h = Hash(name);
  double base = 220.0 * std::pow(2.0, (double)(h % 24) / 12.0); // two octaves above A3
  double seconds = 0.12 + (double)((h >> 8) % 20) / 100.0;
  Noise noise{h | 1u};
  if (Has(name, "death") || Has(name, "scream")) seconds += 0.3;
  int n = (int)(seconds * kEffectRate);
  std::vector<float> out((size_t)n);
  double phase = 0;
  for (int i = 0; i < n; ++i) {
    double t = (double)i / kEffectRate, u = (double)i / n;
    double env = std::min(1.0, t / 0.005) * (1.0 - u) * (1.0 - u);
    double v = 0;
    if (Has(name, "jump")) { // a rising sweep
      phase += 2 * kPi * base * (1.0 + 1.5 * u) / kEffectRate;
      v = 0.6 * BandLimitedSquare(phase, base * (1.0 + 1.5 * u), kEffectRate);
    } else if (Has(name, "land") || Has(name, "step") || Has(name, "hit") || Has(name, "break") ||
               Has(name, "explo") || Has(name, "stick")) { // a thump of noise over a falling tone
      phase += 2 * kPi * base * 0.5 * (1.0 - 0.6 * u) / kEffectRate;
      v = 0.5 * noise.Soft() + 0.5 * std::sin(phase);
    } else if (Has(name, "mushroom") || Has(name, "coin") || Has(name, "secret") || Has(name, "star") ||
               Has(name, "achiev") || Has(name, "buy")) { // a chime stepping up a major triad
      static const double steps[] = {1.0, 1.25, 1.5, 2.0};
      phase += 2 * kPi * base * 2 * steps[(int)(u * 4) % 4] / kEffectRate;
      v = std::sin(phase) * 0.8;
    } else if (Has(name, "death") || Has(name, "electric") || Has(name, "fire")) { // a falling buzz
      phase += 2 * kPi * base * (1.0 - 0.7 * u) / kEffectRate;
      v = 0.6 * BandLimitedSaw(phase, base * (1.0 - 0.7 * u), kEffectRate) + 0.2 * noise.Soft();
    } else { // a two-tone blip
      phase += 2 * kPi * base * (u < 0.5 ? 1.0 : 1.5) / kEffectRate;
      v = 0.7 * std::sin(phase) + 0.2 * std::sin(3 * phase);
    }
    out[(size_t)i] = (float)(v * env);
  }
  return out;
}

// A theme of 16 beats that loops without a seam: every note ends at silence within its beat and
// the loop is a whole number of beats.
std::vector<float> Theme(const std::string& name) {
  uint32_t h = Hash(name);
  static const int scale[] = {0, 2, 4, 7, 9, 12, 14, 16};
  double root = 110.0 * std::pow(2.0, (double)(h % 7) / 12.0);
  int beat = kThemeRate * (20 + (int)((h >> 4) % 10)) / 100; // 0.20-0.29 s a beat
  const int beats = 32;
  std::vector<float> out((size_t)beat * beats);
  uint32_t melody = h;
  for (int b = 0; b < beats; ++b) {
    melody = melody * 1103515245u + 12345u;
    int degree = scale[(melody >> 16) % 8];
    double lead = root * 4 * std::pow(2.0, degree / 12.0);
    double bass = root * std::pow(2.0, scale[(b / 4 + (int)(h >> 12)) % 4] / 12.0);
    for (int i = 0; i < beat; ++i) {
      double t = (double)i / kThemeRate, u = (double)i / beat;
      double env = std::min(1.0, t / 0.004) * (1.0 - u);
      double v = 0.35 * std::sin(2 * kPi * lead * t) * env * env;
      v += 0.3 * BandLimitedSquare(2 * kPi * bass * t, bass, kThemeRate) * env * 0.5;
      if (b % 2 == 0 && t < 0.03) v += 0.2 * std::sin(2 * kPi * 60 * t) * (1 - t / 0.03); // a kick
      out[(size_t)b * beat + i] = (float)v;
    }
  }
  return out;
}

} // namespace samplepack
