// libFuzzer's custom mutation for level files, shared by the level harnesses: the input is mutated as
// a level file's words (its records' ints and floats, its header's fields), with the values that
// find faults: 0, one, the ends of int, 1e30 and the largest float, not-a-number and infinities, each
// word's limit and the value just past it, and the types of every behaviour; records are copied,
// dropped and moved to where the hero runs; now and then libFuzzer's own byte mutation has a turn.
#pragma once

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

#include "level_format.h"

// libFuzzer's byte mutation; absent (null) where the harness replays a corpus without libFuzzer.
extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize) __attribute__((weak));

namespace level_words {

// The defined words that hold a float (the others hold an int).
inline bool IsLevelWordFloat(int w) {
  switch (w) {
  case LW_X:
  case LW_Y:
  case LW_X2:
  case LW_Y2:
  case LW_FPS:
  case LW_CUSTOM_SIZE:
  case LW_PENDULUM_AMPLITUDE:
  case LW_BLOCK_ANGLE:
  case LW_MOVE_X_TIME:
  case LW_MOVE_X_PAUSE:
  case LW_MOVE_X_SPEED:
  case LW_MOVE_Y_TIME:
  case LW_MOVE_Y_PAUSE:
  case LW_MOVE_Y_SPEED:
  case LW_CIRCLING_PHASE:
  case LW_CIRCLING_SPEED:
  case LW_CIRCLING_RADIUS:
  case LW_CUSTOM1:
  case LW_CUSTOM2:
  case LW_CUSTOM3:
    return true;
  default:
    return false;
  }
}

// A type for each behaviour block, the hero, types outside the tables, and plain platforms.
const int kTypes[] = {15,  20,  22,  118, 116, 120, 57,  99,  58,      183,    206, 441, 494,
                      195, 467, 196, 205, 177, 179, 220, 598, 654,     651,    736, 739, 679,
                      652, 653, 184, 207, 442, 495, 121, 21,  26,      27,     23,  115, 420,
                      13,  106, 1,   199, -1,  800, 799, 0,   INT_MIN, INT_MAX};

// The header's fields: byte offset, and whether the word is a float.
struct HeaderField {
  int offset;
  bool isFloat;
};
const HeaderField kHeaderFields[] = {{36, false},  {40, false},  {52, false},  {56, false},  {60, false},
                                     {112, false}, {128, false}, {132, false}, {136, false}, {140, false},
                                     {156, true},  {160, true},  {164, true},  {168, true},  {172, true},
                                     {180, true},  {184, false}, {188, false}};

inline uint32_t Get(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | (uint32_t)p[3] << 24; }
inline void Put(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i)
    p[i] = (uint8_t)(v >> (8 * i));
}
inline float GetFloat(const uint8_t* p) {
  uint32_t w = Get(p);
  float f;
  memcpy(&f, &w, 4);
  return f;
}
inline void PutFloat(uint8_t* p, float f) {
  uint32_t w;
  memcpy(&w, &f, 4);
  Put(p, w);
}

class Mutator {
public:
  explicit Mutator(unsigned seed) : m_rng(seed) {}

  // A value for a float word whose limit is bound (0: none) and which holds now.
  float FloatFor(float bound, float now) {
    const float inf = std::numeric_limits<float>::infinity();
    switch (Pick(20)) {
    case 0:
      return 0;
    case 1:
      return -0.0f;
    case 2:
      return Pick(2) ? 1 : -1;
    case 3:
      return Pick(2) ? 1e30f : -1e30f;
    case 4:
      return Pick(2) ? std::numeric_limits<float>::max() : -std::numeric_limits<float>::max();
    case 5:
      return std::numeric_limits<float>::quiet_NaN();
    case 6:
      return Pick(2) ? inf : -inf;
    case 7:
    case 8:
      if (bound > 0) return Pick(2) ? bound : -bound;
      return 1e6f;
    case 9:
    case 10:
      if (bound > 0) return Pick(2) ? std::nextafter(bound, inf) : -std::nextafter(bound, inf);
      return 1000064.0f;
    case 11:
      return Pick(2) ? 1e-30f : std::numeric_limits<float>::denorm_min();
    case 12:
      return now * (Pick(2) ? 2.0f : -1.0f);
    case 13:
      return now + (float)((int)Pick(201) - 100);
    case 14:
      return 5000.0f + (float)Pick(2000);
    case 15:
      return (float)((int)Pick(1201) - 600);
    default:
      return (float)((int)Pick(41) - 20) * 0.25f;
    }
  }

  int IntFor(float bound) {
    switch (Pick(14)) {
    case 0:
      return 0;
    case 1:
      return 1;
    case 2:
      return -1;
    case 3:
      return INT_MIN;
    case 4:
      return INT_MAX;
    case 5:
      return INT_MIN + 1;
    case 6:
      return bound > 0 ? (int)bound + 1 : 1000001;
    case 7:
      return bound > 0 ? -(int)bound - 1 : -1000001;
    case 8:
      return bound > 0 ? (int)bound : 2;
    case 9:
      return LEVEL_RECORD_TAG;
    case 10:
      return 699 + (int)Pick(3);
    default:
      return (int)Pick(61) - 30;
    }
  }

  // Mutates data (size bytes, room for maxSize) in place; answers the new size.
  size_t Mutate(uint8_t* data, size_t size, size_t maxSize) {
    if (size < LevelFileSize(0) || Pick(8) == 0) return Bytes(data, size, maxSize);
    size_t records = (size - LevelFileSize(0)) / LEVEL_RECORD_BYTES;
    size = LevelFileSize(records);
    Put(data, (uint32_t)records);
    uint8_t* header = data + 4 + LEVEL_RECORD_BYTES * records;
    switch (records == 0 ? 4 : Pick(10)) {
    case 0:
    case 1:
    case 2: {
      // One defined word of one record.
      uint8_t* r = Record(data, records);
      int word;
      do
        word = (int)Pick(LEVEL_FILE_WORDS);
      while (!IsLevelWordDefined(word) || word == LW_TAG);
      uint8_t* p = r + 4 * word;
      if (IsLevelWordFloat(word))
        PutFloat(p, FloatFor(LevelWordBound(word), GetFloat(p)));
      else
        Put(p, (uint32_t)IntFor(LevelWordBound(word)));
      break;
    }
    case 3: {
      // Several words of one record at once: what one value alone does not reach.
      uint8_t* r = Record(data, records);
      for (int n = 1 + (int)Pick(4); n > 0; --n) {
        int word = 1 + (int)Pick(LEVEL_FILE_WORDS - 1);
        if (!IsLevelWordDefined(word)) continue;
        if (IsLevelWordFloat(word))
          PutFloat(r + 4 * word, FloatFor(LevelWordBound(word), GetFloat(r + 4 * word)));
        else
          Put(r + 4 * word, (uint32_t)IntFor(LevelWordBound(word)));
      }
      break;
    }
    case 4: {
      // A header field.
      const HeaderField& f = kHeaderFields[Pick(sizeof kHeaderFields / sizeof kHeaderFields[0])];
      if (f.isFloat)
        PutFloat(header + f.offset, FloatFor(0, GetFloat(header + f.offset)));
      else
        Put(header + f.offset, (uint32_t)IntFor(0));
      break;
    }
    case 5:
      // Another behaviour.
      Put(Record(data, records) + 4 * LW_TYPE, (uint32_t)kTypes[Pick(sizeof kTypes / sizeof kTypes[0])]);
      break;
    case 6: {
      // Where the hero runs: right of its start point, about its height.
      uint8_t* r = Record(data, records);
      float x = (float)(int32_t)Get(header + 56), y = (float)(int32_t)Get(header + 60);
      PutFloat(r + 4 * LW_X, x - 100 + (float)Pick(800));
      PutFloat(r + 4 * LW_Y, y - 120 + (float)Pick(200));
      break;
    }
    case 7: {
      // A record more: a copy of one (teleporters and bindings pair with their neighbours).
      if (size + LEVEL_RECORD_BYTES > maxSize || records >= 2 * LEVEL_MAX_RECORDS) break;
      size_t from = Pick(records), at = Pick(records + 1);
      uint8_t copy[LEVEL_RECORD_BYTES];
      memcpy(copy, data + 4 + LEVEL_RECORD_BYTES * from, LEVEL_RECORD_BYTES);
      uint8_t* place = data + 4 + LEVEL_RECORD_BYTES * at;
      memmove(place + LEVEL_RECORD_BYTES, place, size - (size_t)(place - data));
      memcpy(place, copy, LEVEL_RECORD_BYTES);
      size += LEVEL_RECORD_BYTES;
      Put(data, (uint32_t)(records + 1));
      break;
    }
    case 8: {
      // A record fewer.
      uint8_t* place = data + 4 + LEVEL_RECORD_BYTES * Pick(records);
      memmove(place, place + LEVEL_RECORD_BYTES, size - (size_t)(place - data) - LEVEL_RECORD_BYTES);
      size -= LEVEL_RECORD_BYTES;
      Put(data, (uint32_t)(records - 1));
      break;
    }
    default:
      return Bytes(data, size, maxSize);
    }
    return size;
  }

private:
  size_t Pick(size_t n) { return n ? std::uniform_int_distribution<size_t>(0, n - 1)(m_rng) : 0; }
  uint8_t* Record(uint8_t* data, size_t records) { return data + 4 + LEVEL_RECORD_BYTES * Pick(records); }
  size_t Bytes(uint8_t* data, size_t size, size_t maxSize) {
    if (LLVMFuzzerMutate) return LLVMFuzzerMutate(data, size, maxSize);
    return size;
  }

  std::minstd_rand m_rng;
};

} // namespace level_words
