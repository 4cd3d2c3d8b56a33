// Effect data: WAV images of PCM and MS-ADPCM samples become effects, and images that do not fit
// their own sizes are refused.
#include <gtest/gtest.h>

#include <cstdlib>

#include "audio_test_support.h"
#include "sound_fx.h"

using namespace audio_test;

namespace {

// Each case pairs one image with what loading it must give. The frame count is the data bytes
// divided by channels times sample bytes: stereo16 has 4000 / (2 × 2) = 1000.
struct LoadCase {
  const char* name;
  Bytes image;
  uint32_t frames;
  uint32_t channels;
  bool eightBit;
  size_t dataOffset; // where the samples start in the image
};

// An 18-byte format chunk with another tag.
Bytes ExtensibleFormat() {
  // The fields are, in order: the tag, one channel, 22050 Hz, 44100 bytes a second, block align 2
  // and 16 bits. A zero extension-size word follows, making the chunk 18 bytes instead of 16,
  // which moves the samples to offset 46.
  Bytes f;
  Put(f, 0xFFFE, 2);
  Put(f, 1, 2);
  Put(f, 22050, 4);
  Put(f, 44100, 4);
  Put(f, 2, 2);
  Put(f, 16, 2);
  Put(f, 0, 2);
  return f;
}

class EffectLoads : public ::testing::TestWithParam<LoadCase> {};

// For PCM the effect keeps no copy. The pointer must land inside the caller's image at the case's
// offset, and the effect must not own it.
TEST_P(EffectLoads, PointsIntoTheImage) {
  const LoadCase& c = GetParam();
  SoundFX fx;
  ASSERT_TRUE(fx.load(c.image.data(), (uint32_t)c.image.size())) << fx.error();
  EXPECT_EQ(fx.m_nSamples, c.frames);
  EXPECT_EQ(fx.m_nChannels, c.channels);
  EXPECT_EQ(fx.m_b8Bit, c.eightBit);
  EXPECT_EQ(fx.m_nRate, 22050u);
  EXPECT_EQ(fx.frequency(), 22050u);
  EXPECT_FALSE(fx.m_bOwnsData);
  EXPECT_EQ(fx.m_pData, c.image.data() + c.dataOffset);
}

// Offsets count from 44, which is the 12-byte RIFF header, the 8 + 16 format chunk and the 8-byte
// data header. stereo8OddSize gives 301 / 2 = 150 frames, so the odd byte makes no frame.
// oddChunkUnpadded puts data at 44 + 8 + 3 + 8 + 5 = 68.
INSTANTIATE_TEST_SUITE_P(
    Images, EffectLoads,
    ::testing::Values(
        LoadCase{"stereo16", WavImage(1, 2, 22050, 16, Bytes(4000, 1)), 1000, 2, false, 44},
        LoadCase{"mono8", WavImage(1, 1, 22050, 8, Bytes(301, 128)), 301, 1, true, 44},
        LoadCase{"stereo8OddSize", WavImage(1, 2, 22050, 8, Bytes(301, 128)), 150, 2, true, 44},
        LoadCase{"listBeforeData", WavImage(1, 1, 22050, 16, Bytes(10, 0), {{"LIST", Bytes(26, 'x')}}), 5, 1,
                 false, 44 + 8 + 26},
        // Chunks follow each other without a pad byte after an odd size.
        LoadCase{"oddChunkUnpadded",
                 WavImage(1, 1, 22050, 16, Bytes(8, 0), {{"junk", Bytes(3, 0)}, {"cue ", Bytes(5, 0)}}), 4, 1,
                 false, 44 + 8 + 3 + 8 + 5},
        // Any format tag plays 8- and 16-bit samples; a longer format chunk is skipped.
        LoadCase{"extensibleTag", WavImage(0, 1, 22050, 16, Bytes(6, 0), {}, ExtensibleFormat()), 3, 1, false,
                 46}),
    [](const ::testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

// Images whose numbers do not fit: each is refused with a reason and leaves no data.
struct RefusedCase {
  const char* name;
  // This is a factory rather than bytes, so each test builds its own image.
  std::function<Bytes()> make;
};

class EffectRefuses : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(EffectRefuses, WithAReasonAndNoData) {
  Bytes image = GetParam().make();
  SoundFX fx;
  EXPECT_FALSE(fx.load(image.data(), (uint32_t)image.size()));
  EXPECT_EQ(fx.m_pData, nullptr);
  EXPECT_EQ(fx.m_nSamples, 0u);
  ASSERT_NE(fx.error(), nullptr);
  EXPECT_NE(fx.error()[0], 0);
}

// This is a valid two-block mono image used as the base that adpcmPredictorSeven corrupts.
Bytes Adpcm500() { return AdpcmImage(1, 22050, 256, 500, EncodeAdpcmMono(Tone(1000, 0, 3000, 50), 256)); }

// It overwrites four bytes in host order. At offset 16 it hits the format chunk's size, and at 40
// the size of the chunk that starts at 36.
void SetLE32(Bytes& b, size_t at, uint32_t v) { memcpy(&b[at], &v, 4); }

INSTANTIATE_TEST_SUITE_P(
    Images, EffectRefuses,
    ::testing::Values(
        RefusedCase{"tooShort", [] { return Bytes(30, 0); }},
        RefusedCase{"fmtNotAtByte12",
                    [] {
                      Bytes b = WavImage(1, 1, 22050, 16, Bytes(10, 0));
                      Bytes junk = {'J', 'U', 'N', 'K', 4, 0, 0, 0, 0, 0, 0, 0};
                      // A 12-byte JUNK chunk now sits at offset 12, pushing the format chunk to
                      // 24, and that alone is enough to refuse the image.
                      b.insert(b.begin() + 12, junk.begin(), junk.end());
                      return b;
                    }},
        RefusedCase{"twelveBits", [] { return WavImage(1, 1, 22050, 12, Bytes(12, 0)); }},
        RefusedCase{"fourBitsNotAdpcm", [] { return WavImage(1, 1, 22050, 4, Bytes(256, 0)); }},
        RefusedCase{"threeChannels", [] { return WavImage(1, 3, 22050, 16, Bytes(12, 0)); }},
        RefusedCase{"noChannels", [] { return WavImage(1, 0, 22050, 16, Bytes(12, 0)); }},
        RefusedCase{"rateZero", [] { return WavImage(1, 1, 0, 16, Bytes(12, 0)); }},
        RefusedCase{"formatPastEnd",
                    [] {
                      Bytes b = WavImage(1, 1, 22050, 16, Bytes(4, 0));
                      // A format chunk claiming 1000 bytes runs far past a 48-byte image.
                      SetLE32(b, 16, 1000);
                      return b;
                    }},
        RefusedCase{"noDataChunk",
                    [] {
                      Bytes b = WavImage(1, 1, 22050, 16, Bytes(4, 0));
                      // Renaming the only data chunk leaves the walk with nothing to find.
                      memcpy(&b[36], "dat?", 4);
                      return b;
                    }},
        RefusedCase{"chunkWalksPastEnd",
                    [] {
                      Bytes b = WavImage(1, 1, 22050, 16, Bytes(4, 0), {{"LIST", Bytes(2, 0)}});
                      // LIST sits at 36, so its size goes at 40. Added in 32 bits, 44 + 0xFFFFFFF0
                      // would wrap to 28.
                      SetLE32(b, 40, 0xFFFFFFF0u);
                      return b;
                    }},
        RefusedCase{"dataPastEnd",
                    [] {
                      Bytes b = WavImage(1, 1, 22050, 16, Bytes(4, 0));
                      // Five bytes are claimed where four follow.
                      SetLE32(b, 40, 5);
                      return b;
                    }},
        RefusedCase{
            "adpcmSixCoefficients",
            [] { return WavImage(2, 1, 22050, 4, Bytes(256, 0), {}, AdpcmFormat(1, 22050, 256, 500, 6)); }},
        RefusedCase{"adpcmFormatTooShort",
                    [] {
                      Bytes f = AdpcmFormat(1, 22050, 256, 500);
                      // The chunk is cut from its 50 bytes to 20, dropping the ADPCM fields.
                      f.resize(20);
                      return WavImage(2, 1, 22050, 4, Bytes(256, 0), {}, f);
                    }},
        RefusedCase{"adpcmPredictorSeven",
                    [] {
                      Bytes b = Adpcm500();
                      // The valid indexes are 0 to 6 for the seven pairs. The second 256-byte
                      // block is the image's last 256 bytes.
                      b[b.size() - 256] = 7; // the second block's predictor index
                      return b;
                    }},
        RefusedCase{
            "adpcmBlockOversized",
            [] { return AdpcmImage(1, 22050, 256, 501, EncodeAdpcmMono(Tone(1000, 0, 3000, 50), 256)); }},
        RefusedCase{"adpcmAlignBelowHeader", [] { return AdpcmImage(2, 22050, 13, 2, Bytes(26, 0)); }}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

// The mixer steps through an effect by rate * 256 / 48000: below 188 Hz that rounds to 0, and such an
// effect would play its first sample for ever. It is refused, saying why; 188 Hz is the lowest taken.
TEST(EffectData, RatesTheMixerCannotStepAreRefusedWithTheReason) {
  // The step is rate × 256 / 48000 in integers. For 187 Hz that is 47872 / 48000 = 0, while for
  // 188 Hz it is 48128 / 48000 = 1.
  for (uint32_t rate : {1u, 100u, 187u}) {
    Bytes image = WavImage(1, 1, rate, 16, Bytes(12, 0));
    SoundFX fx;
    EXPECT_FALSE(fx.load(image.data(), (uint32_t)image.size())) << rate;
    ASSERT_NE(fx.error(), nullptr) << rate;
    EXPECT_NE(std::string(fx.error()).find("below 188 Hz"), std::string::npos) << fx.error();
  }
  Bytes image = WavImage(1, 1, 188, 16, Bytes(12, 0));
  SoundFX fx;
  EXPECT_TRUE(fx.load(image.data(), (uint32_t)image.size())) << fx.error();
}

TEST(EffectData, NullImageIsRefused) {
  SoundFX fx;
  EXPECT_FALSE(fx.load(nullptr, 100));
  EXPECT_EQ(fx.m_pData, nullptr);
}

TEST(EffectData, AdpcmBlocksOf256BytesGive500SamplesEach) {
  std::vector<int16_t> tone = Tone(1000, 0, 3000, 50);
  Bytes image = AdpcmImage(1, 22050, 256, 500, EncodeAdpcmMono(tone, 256));
  // That is 590 bytes: the RIFF header, the format chunk with its header, the data header, then 2
  // × 256 bytes of blocks.
  ASSERT_EQ(image.size(), 12u + 8u + 50u + 8u + 512u); // two blocks behind the 50-byte format chunk
  SoundFX fx;
  ASSERT_TRUE(fx.load(image.data(), (uint32_t)image.size())) << fx.error();
  // Two blocks of 500 samples each give 1000.
  EXPECT_EQ(fx.m_nSamples, 1000u);
  EXPECT_FALSE(fx.m_b8Bit);
  // Decoded ADPCM lives in a buffer the effect allocates and owns, unlike PCM.
  EXPECT_TRUE(fx.m_bOwnsData);
  EXPECT_EQ(fx.m_Format.blockAlign, 256);
  EXPECT_EQ(fx.m_Format.samplesPerBlock, 500);
  const int16_t* decoded = (const int16_t*)fx.m_pData;
  // Each block opens with its header's second sample, then its first.
  EXPECT_EQ(decoded[0], tone[0]);
  EXPECT_EQ(decoded[1], tone[1]);
  // The second block restarts from its own header, so the same order holds at 500.
  EXPECT_EQ(decoded[500], tone[500]);
  EXPECT_EQ(decoded[501], tone[501]);
  int worst = 0;
  for (size_t i = 0; i < tone.size(); i++)
    worst = std::max(worst, std::abs(decoded[i] - tone[i]));
  // The bound is loose because ADPCM is lossy and only a gross decoding error should fail it.
  EXPECT_LT(worst, 600) << "the decoded tone strays from the encoded one";

  // Loading again frees the decoded buffer (the leak checker sees it) and points into the new image.
  Bytes pcm = WavImage(1, 1, 22050, 16, Bytes(8, 0));
  ASSERT_TRUE(fx.load(pcm.data(), (uint32_t)pcm.size()));
  EXPECT_FALSE(fx.m_bOwnsData);
  EXPECT_EQ(fx.m_pData, pcm.data() + 44);
}

TEST(EffectData, StereoAdpcmInterleavesHeadersAndSplitsEachByteBetweenChannels) {
  // Channel 0 predicts with (256, 0), channel 1 with (512, -256).
  Bytes block = {0, 1};
  for (int16_t v : {16, 32, 100, -100, 50, -50})
    Put(block, (uint16_t)v, 2);
  block.push_back(0x12); // +1 for channel 0, +2 for channel 1
  block.push_back(0xF8); // -1 for channel 0, -8 for channel 1
  Bytes image = AdpcmImage(2, 22050, 16, 4, block);
  SoundFX fx;
  ASSERT_TRUE(fx.load(image.data(), (uint32_t)image.size())) << fx.error();
  EXPECT_EQ(fx.m_nChannels, 2u);
  ASSERT_EQ(fx.m_nSamples, 4u);
  const int16_t* s = (const int16_t*)fx.m_pData;
  std::vector<int16_t> got(s, s + 8);
  // The header gives frames (50, -50) and (100, -100). From 0x12, channel 0 predicts 100 and adds
  // 1 × 16 to get 116. Channel 1 predicts (-100 × 512 + 50 × 256) / 256 = -150 and adds 2 × 32 to
  // get -86. From 0xF8, channel 0 gets 116 - 16 = 100. Channel 1 predicts -72, and with its step
  // now 28 it adds -8 × 28 to get -296.
  EXPECT_EQ(got, (std::vector<int16_t>{50, -50, 100, -100, 116, -86, 100, -296}));
}

struct NibbleCase {
  const char* name;
  int16_t sample1, sample2, delta;
  uint8_t nibble;
  int16_t k1, k2;
  int16_t expected, expectedDelta;
};

class AdpcmNibble : public ::testing::TestWithParam<NibbleCase> {};

TEST_P(AdpcmNibble, GivesTheSampleAndAdaptsTheStep) {
  const NibbleCase& c = GetParam();
  MSADPCMState state;
  state.sample1 = c.sample1;
  state.sample2 = c.sample2;
  state.delta = c.delta;
  const int16_t k[2] = {c.k1, c.k2};
  // The call returns the new sample, shifts the old sample1 into sample2, and scales delta by the
  // nibble's adaptation factor.
  EXPECT_EQ(SoundFX::nibble_MSADPCM(state, c.nibble, k), c.expected);
  EXPECT_EQ(state.sample1, c.expected);
  EXPECT_EQ(state.sample2, c.sample1);
  EXPECT_EQ(state.delta, c.expectedDelta);
}

// Nibbles 8 and up are negative, so 8 gives -8 × 100 = -800 and delta 100 × 768 / 256 = 300. For
// 7, delta becomes 100 × 614 / 256 = 239. -1 × 128 / 256 is -0.5, which truncates to 0. In
// deltaStaysIn16Bits, 20000 × 768 / 256 = 60000, which is held to 32767.
INSTANTIATE_TEST_SUITE_P(
    Codes, AdpcmNibble,
    ::testing::Values(NibbleCase{"eightIsMinusEight", 0, 0, 100, 8, 256, 0, -800, 300},
                      NibbleCase{"sevenIsPlusSeven", 0, 0, 100, 7, 256, 0, 700, 239},
                      NibbleCase{"deltaFloorIs16", 40, 0, 16, 0, 256, 0, 40, 16},
                      NibbleCase{"predictorTruncatesTowardZero", -1, 0, 16, 0, 128, 0, 0, 16},
                      NibbleCase{"secondPair", 1000, 500, 16, 1, 512, -256, 1516, 16},
                      NibbleCase{"clampsHigh", 32000, 0, 1000, 7, 256, 0, 32767, 1000 * 614 / 256},
                      NibbleCase{"clampsLow", -32000, 0, 1000, 8, 256, 0, -32768, 3000},
                      // A step that would pass 16 bits stays at the largest one instead of wrapping.
                      NibbleCase{"deltaStaysIn16Bits", 0, 0, 20000, 8, 256, 0, -32768, 32767}),
    [](const ::testing::TestParamInfo<NibbleCase>& info) { return std::string(info.param.name); });

TEST(EffectData, SettersClampAndTheModuleRecordKeepsItsImage) {
  SoundFX fx;
  // Defaults are volume 64, pan 128 and maxplaybacks -1. The setters clamp 100 to 64 and 300 to
  // 255.
  EXPECT_EQ(fx.volume(), 64u);
  EXPECT_EQ(fx.pan(), 128u);
  EXPECT_EQ(fx.maxplaybacks(), -1);
  fx.volume(100);
  fx.pan(300);
  EXPECT_EQ(fx.volume(), 64u);
  EXPECT_EQ(fx.pan(), 255u);

  // A module starts at pan 255 and 44100 Hz. It refuses a null image and otherwise keeps the
  // caller's pointer without owning it.
  Module module;
  EXPECT_EQ(module.pan(), 255u);
  EXPECT_EQ(module.frequency(), 44100u);
  EXPECT_FALSE(module.load(nullptr));
  unsigned char song[4] = {};
  EXPECT_TRUE(module.load(song));
  EXPECT_EQ(module.m_pData, song);
  EXPECT_FALSE(module.m_bOwnsData);
}

} // namespace
