// The sample pack's sounds as samples: the effects and the themes, and the band-limited waves they
// are made of, which hold no partial at or above half the sample rate and so never fold back down.
#pragma once

#include <string>
#include <vector>

namespace samplepack {

// Effects are made at the mixer's own rate, so that they play without resampling; themes, which
// are streamed, at half of it.
constexpr int kEffectRate = 48000;
constexpr int kThemeRate = 22050;

// One sample of a square or a falling saw wave of `frequency` Hz at `phase` radians, summed from its
// harmonics below half of `rate`; the last octave below it fades out, so that a sweep's partials come
// and go smoothly.
double BandLimitedSquare(double phase, double frequency, int rate);
double BandLimitedSaw(double phase, double frequency, int rate);

// The effect of that name (a sweep, a thump, a chime or a buzz, by what its name says, pitched by
// the name) at kEffectRate, and a theme that loops without a seam at kThemeRate; mono, in -1..1.
std::vector<float> Effect(const std::string& name);
std::vector<float> Theme(const std::string& name);

} // namespace samplepack
