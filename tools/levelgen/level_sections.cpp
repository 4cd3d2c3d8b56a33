// The sections: each a short rule over the kit. A person who looks passes each, timing his jumps
// and waiting where something must come to him; a player who leans right and taps at a steady
// rhythm meets the spikes, the roofs and the gaps the timing was for.
//
// The hero runs at 350 px/s (5.6 px a frame), on the ground and in the air; a jump held 0.2 s
// rises 88 px and carries him about 250 px, and one more jump in the air as much again. A tap of
// any length lifts his head 33 px or more: a roof lined with spikes 18 px over his head stops
// every jump under it.
#include "level_sections.h"

#include <algorithm>
#include <cmath>

#include "level_gen.h"
#include "tutorial_boards.h"

namespace levelgen {

namespace {

const int kHeroHeight = 23;

float Clamp01(float v) { return v < 0 ? 0 : v > 1 ? 1 : v; }
int Lerp(float a, float b, float t) { return (int)std::lround(a + (b - a) * t); }

TypeInfo Spike(const Ctx& c) { return InfoOf(c.k.spike); }

// A spike lying on a floor whose top is 'top' (pointing up), or hanging from a roof whose underside
// is at 'top' (pointing down).
int SpikeUp(Ctx& c, int x, int top) {
  const TypeInfo s = Spike(c);
  return c.b.Add(s.type, (float)x, (float)(top - s.height));
}
int SpikeDown(Ctx& c, int x, int roof) {
  const int i = c.b.Add(c.k.spike, (float)x, (float)roof);
  c.b[i].SetInt(LW_FLIP_Y, 1);
  return i;
}
// Spikes lying side by side over at least 'length' from x.
int SpikesOn(Ctx& c, int x, int length, int top) {
  const int w = Spike(c).width;
  int n = std::max(1, (length + w - 1) / w);
  for (int i = 0; i < n; ++i)
    SpikeUp(c, x + i * w, top);
  return n * w;
}
// A bed of spikes across a gap from x0 to x1, their points 40 px below the floor's top: a hero
// who drops in falls on them, in sight of the run.
void Bed(Ctx& c, int x0, int x1) {
  if (c.k.spike < 0) return;
  SpikesOn(c, x0, x1 - x0, c.top + 40 + Spike(c).height);
}

// A gap in the floor from the floor's end: 'width' wide, its bed under it. The x after it.
int Gap(Ctx& c, int width) {
  const int from = c.x;
  Bed(c, from - 20, from + width + 20);
  c.x = from + width;
  return c.x;
}

void Mark(Ctx& c, Kind kind, int from) { c.marks.push_back({kind, from, c.x}); }

// The level's mushroom, once: hung where a jump over the section passes.
void Mushroom(Ctx& c, int x, int y) {
  if (c.mushrooms++ > 0) return;
  const int type = c.k.Of(&gameRect::mushroom);
  if (type >= 0) c.b.Add(type, (float)x, (float)y);
}

// --- laid of floors, walls and hazards ---

void SpikeStrip(Ctx& c, float h) {
  const int from = c.x;
  Run(c, 120);
  const int at = c.x;
  const int length = SpikesOn(c, at, Lerp(40, 170, h), c.top);
  Run(c, length + 160);
  Mushroom(c, at + length / 2 - 24, c.top - 120);
  Mark(c, Kind::Spikes, from);
}

void GapSection(Ctx& c, float h) {
  const int from = c.x;
  Run(c, 80);
  const int width = std::max(50, Lerp(100, 210, h));
  Gap(c, width);
  Mushroom(c, c.x - width / 2 - 24, c.top - 130);
  Run(c, 200);
  Mark(c, Kind::Gap, from);
}

// Gaps with small islands of blocks between them: one a jump apart, a person lands on each and
// goes on; the harder, the smaller the islands and the wider the gaps.
void Islands(Ctx& c, float h) {
  const int from = c.x;
  Run(c, 80);
  const TypeInfo& k = c.k.block;
  const int gaps = 2 + (int)std::lround(2 * Clamp01(h));
  const int island = std::max(k.width, Blocks(k, Lerp(160, 60, h)));
  for (int i = 0; i < gaps; ++i) {
    // From island to island a jump of about 250 px, a short one or a held one.
    Gap(c, std::max(60, Lerp(110, 190, h) - 10 * c.rnd.Below(3)));
    if (i + 1 == gaps) break;
    Fill(c.b, k, c.x, c.top, c.x + island, c.top + k.height);
    c.x += island;
  }
  Run(c, 200);
  Mark(c, Kind::Islands, from);
}

// A roof lined with spikes 18 px over the hero's head, and spikes on its top: no way over it.
void Tunnel(Ctx& c, float h) {
  const int from = c.x;
  Run(c, 120);
  const int at = c.x, w = Spike(c).width;
  const int length = (std::max(100, Lerp(150, 330, h)) + w - 1) / w * w;
  Run(c, length + 120);
  const Band band = DeadlyBand(c.k.spike);
  const int roof = c.top - kHeroHeight - 18 - (int)band.bottom;
  const TypeInfo& k = c.k.block;
  Fill(c.b, k, at, roof - k.height, at + length, roof);
  for (int x = at; x < at + length; x += w)
    SpikeDown(c, x, roof);
  SpikesOn(c, at, length, roof - k.height);
  Mark(c, Kind::Tunnel, from);
}

// Steps up, each a block high, with spikes on the treads between them.
void Steps(Ctx& c, float h) {
  const int from = c.x;
  Run(c, 100);
  const TypeInfo& k = c.k.block;
  const int steps = 2 + (int)std::lround(2 * Clamp01(h)), tread = Blocks(k, 160);
  const bool up = c.top > 4900;
  for (int i = 0; i < steps; ++i) {
    c.top += up ? -k.height : k.height;
    const int at = c.x;
    Fill(c.b, k, at, c.top, at + tread, up ? c.top + (i + 1) * k.height + 40 : c.top + k.height);
    c.x += tread;
    if (h > 0.3f && i + 1 < steps) SpikeUp(c, at + tread / 2 - Spike(c).width / 2, c.top);
  }
  Run(c, 160);
  Mark(c, Kind::Steps, from);
}

// A wall up to a ledge the run goes on from: climbed jump by jump off the wall.
void Climb(Ctx& c, float h) {
  const int from = c.x;
  Run(c, 160);
  const TypeInfo& k = c.k.block;
  const int height = (std::max(80, Lerp(120, 240, h)) + k.height - 1) / k.height * k.height;
  Fill(c.b, k, c.x, c.top - height, c.x + k.width, c.top + 40);
  c.x += k.width;
  c.top -= height;
  Run(c, 120);
  if (h > 0.4f) {
    SpikesOn(c, c.x, 80, c.top);
    Run(c, 80);
  }
  Run(c, 120);
  Mark(c, Kind::Climb, from);
}

// A hazard at x going up and down across the run: under it while it is up, or over it while it is
// down. Eased, it moves slower and rests longer. Every third of the levels' gates only falls, rests at
// the bottom and is put back at its top at once: passed under while it is high.
void Blade(Ctx& c, float h) {
  // Any of the world's moving hazards: blades, fire, electricity.
  const int type = !c.k.saws.empty() ? c.k.saws[c.rnd.Below((int)c.k.saws.size())] : c.k.spike;
  const TypeInfo t = InfoOf(type);
  const int low = c.top - 12 - t.height / 2, high = c.top - 190 - t.height / 2;
  const float speed = (float)std::max(70, Lerp(110, 220, h)), pause = 0.5f + 0.5f * std::max(0.0f, -h);
  const bool falls = c.number != 0 && c.number != 19 && (c.number + c.gates++) % 3 == 2;
  const int i = c.b.Add(type, (float)c.x, (float)(falls ? high : low));
  c.b.Legs(i, 1, falls ? 1 : -1, (float)(low - high) / speed, speed, pause);
  if (falls) c.b[i].SetInt(LW_MOVE_Y_RESPAWN, 1);
  c.wait += (falls ? 1 : 2) * ((float)(low - high) / speed + pause);
}

// A cliff down to a floor far below, out of sight from its top. Nothing lies where a hero comes
// down, however he left the cliff; further on, in sight once he is down, the world's gate goes up
// and down across the run.
void Drop(Ctx& c, float h) {
  const int from = c.x;
  Run(c, 120);
  const int cliff = c.x, depth = (Lerp(160, 240, h) + 39) / 40 * 40;
  c.top += depth;
  c.x = cliff - 120;
  Run(c, 120 + 600);
  Blade(c, h);
  Run(c, 240);
  Mark(c, Kind::Drop, from);
}

// A platform over a wide gap, ridden across. The ferries of the levels move in turn in each of the
// ways a path can: to and fro (waited for), set off by the hero stepping onto it, to and fro with a
// small thing of the scenery riding on it, or round a circle that dips into the pit. The menus'
// levels keep the first, for their demos.
void Ferry(Ctx& c, float h) {
  const int from = c.x;
  Run(c, 80);
  const TypeInfo& p = c.k.platform;
  const int length = std::max(p.width, Blocks(p, Lerp(140, 80, h))),
            width = std::max(length + 180, Lerp(290, 420, h));
  const int at = c.x, travel = width - length - 48;
  const float speed = (float)std::max(45, Lerp(60, 130, h)), pause = 0.8f - 0.4f * Clamp01(h);
  const bool demo = c.number == 0 || c.number == 19;
  const int form = demo ? 0 : (c.number + c.ferries++) % 4;
  if (form == 3) {
    // Round a circle whose sides are level with the floors: boarded at the near side, it dips
    // into the pit (its bed lower by the dip) and comes up at the far side.
    const int radius = std::max(80, (width - length - 8) / 2);
    const float turn = (float)std::max(14, Lerp(16, 26, h)); // 0.05 x turn radians a second
    const int centre = at + 4 + radius;
    // The pit's walls down to its bed, which is spiked between them: nobody who rides the dip clings
    // under a floor and crawls on.
    const int bed = c.top + radius + 40 + Spike(c).height;
    const TypeInfo& k = c.k.block;
    const int far = at + 4 + 2 * radius + length + 4;
    SpikesOn(c, at, far - at, bed);
    Fill(c.b, k, at - k.width, c.top + c.k.floor.height, at, bed);
    Fill(c.b, k, far, c.top + c.k.floor.height, far + k.width, bed);
    for (int x = 0; x < length; x += p.width) {
      const int i = c.b.Add(p.type, (float)(centre + x), (float)c.top);
      // Its first place the near side: the angle starts at three quarters of a turn.
      c.b.Circle(i, turn, (float)radius, (float)(3 * M_PI / 2));
    }
    c.x = at + 4 + 2 * radius + length + 4;
    c.wait += (float)(2 * M_PI) / (0.05f * turn);
  } else {
    Gap(c, width);
    int first = -1;
    for (int x = 0; x < length; x += p.width) {
      const int i = c.b.Add(p.type, (float)(at + 24 + x), (float)c.top);
      c.b.Legs(i, 0, 1, travel / speed, speed, pause);
      if (form == 1) {
        // Set off once the hero's middle is over its first tile: every tile at once, each reaching
        // back to there.
        c.b[i].SetInt(LW_TRIGGER, 1);
        c.b[i].SetInt(LW_TRIGGER_DISTANCE_X, p.width / 2 + x);
        c.b[i].SetInt(LW_TRIGGER_DISTANCE_Y, 48);
      }
      if (first < 0) first = i;
    }
    if (form == 2 && !c.k.dressing.empty()) {
      // A small thing of the scenery (a tuft, a lamp) bound to the platform's first tile rides with
      // it; nothing as tall as a wall, which would seem to stand in the way.
      std::vector<int> small;
      for (int type : c.k.dressing)
        if (InfoOf(type).height <= 48) small.push_back(type);
      if (small.empty()) small = c.k.dressing;
      const TypeInfo lamp = InfoOf(small[c.rnd.Below((int)small.size())]);
      const int i =
          c.b.Add(lamp.type, (float)(at + 24 + length / 2 - lamp.width / 2), (float)(c.top - lamp.height));
      AsScenery(c.b, i);
      c.b[i].SetInt(LW_BIND_UID, c.b[first].Int(LW_UID));
    }
    c.wait += form == 1 ? 0 : 2 * (travel / speed + pause);
  }
  Run(c, 200);
  Mark(c, Kind::Ferry, from);
}

// A platform going up and down beside a ledge higher than a double jump, over a gap: walked onto
// from the floor while it is down, ridden up, and walked off onto the ledge.
void Elevator(Ctx& c, float h) {
  const int from = c.x;
  Run(c, 80);
  const TypeInfo& p = c.k.platform;
  const int rise = (Lerp(200, 260, h) + 39) / 40 * 40, length = std::max(p.width, Blocks(p, 100));
  const float speed = (float)std::max(45, Lerp(60, 110, h)), pause = 0.8f;
  const int at = c.x;
  Gap(c, 4 + length + 4 + 160);
  for (int x = 0; x < length; x += p.width)
    c.b.Legs(c.b.Add(p.type, (float)(at + 4 + x), (float)c.top), 1, -1, rise / speed, speed, pause);
  c.wait += 2 * (rise / speed + pause);
  // The ledge: a floor from just past the platform's top stop, on a wall down to the bed, so that
  // nobody who jumps off the platform early clings under it and crawls on beneath it.
  const int bed = c.top + 40 + Spike(c).height;
  c.top -= rise;
  c.x = at + 4 + length + 4;
  Fill(c.b, c.k.block, c.x, c.top + c.k.floor.height, c.x + c.k.block.width, bed);
  Run(c, 240);
  Mark(c, Kind::Elevator, from);
}

void Gate(Ctx& c, float h) {
  const int from = c.x;
  Run(c, 160);
  Blade(c, h);
  Run(c, 240);
  Mark(c, Kind::Gate, from);
}

// --- one for each behaviour ---

void Balloons(Ctx& c, float h, int type) {
  const int from = c.x;
  Run(c, 80);
  const TypeInfo t = InfoOf(type);
  const int width = Lerp(300, 380, h), at = c.x;
  Gap(c, width);
  const int n = 2 + (h > 0.5f ? 1 : 0);
  for (int i = 0; i < n; ++i)
    c.b.Add(type, (float)(at + (width - t.width) * (i + 1) / (n + 1)),
            (float)(c.top - 70 - t.height - 10 * (i % 2)));
  Run(c, 200);
  Mark(c, Kind::Balloons, from);
}

// The saucer on the run at the height of the hero's middle, under a roof: running into it he is taken
// up to the roof and along under it until he jumps out and drops back to the run.
void Saucer(Ctx& c, float h, int type) {
  const int from = c.x;
  const TypeInfo t = InfoOf(type);
  const int length = Lerp(360, 240, h);
  Run(c, 200 + length + 200);
  // It takes the hero when their middles meet: it lets him through to it.
  const int i = c.b.Add(type, (float)(from + 200), (float)(c.top - 12 - t.height / 2));
  c.b[i].SetInt(LW_NO_COLLISION, 1);
  // It flies him up as long as he does not jump, along under the roof over it; past the roof's end he
  // jumps out and walks on. Nothing hangs from the roof's end: he is never held against it.
  const TypeInfo& k = c.k.block;
  Fill(c.b, k, from + 160, c.top - 160 - k.height, from + 200 + length + k.width, c.top - 160);
  Mark(c, Kind::Saucer, from);
}

// Traps lying on the run: they close on a hero who stands on one.
void Traps(Ctx& c, float h, int type) {
  const int from = c.x;
  const TypeInfo t = InfoOf(type);
  const int n = 1 + (int)std::lround(2 * Clamp01(h)), gap = Lerp(200, 120, h);
  Run(c, 160 + n * gap + 160);
  for (int i = 0; i < n; ++i)
    c.b.Add(type, (float)(from + 160 + i * gap), (float)(c.top - t.height));
  Mark(c, Kind::Traps, from);
}

// A monster asleep at the bottom of a pit across the run, near enough under the way over it to wake
// as the hero jumps across: it gives chase, flying slower than he runs, and has one who drops in or
// stops. It comes last before the level's end, so that nothing after it makes him wait.
void Monster(Ctx& c, float h, int type) {
  const int from = c.x;
  const TypeInfo t = InfoOf(type);
  Run(c, 100);
  const int width = Lerp(110, 170, h), depth = 160, at = c.x;
  const TypeInfo& k = c.k.block;
  Fill(c.b, k, at - k.width, c.top + c.k.floor.height, at, c.top + depth);
  Fill(c.b, k, at + width, c.top, at + width + k.width, c.top + depth);
  Fill(c.b, k, at, c.top + depth, at + width, c.top + depth + k.height);
  const int i = c.b.Add(type, (float)(at + (width - t.width) / 2), (float)(c.top + depth - t.height - 2));
  c.b[i].SetFloat(LW_CUSTOM1, (float)Lerp(100, 160, h));
  c.x = at + width + k.width;
  Run(c, 200);
  Mark(c, Kind::Monster, from);
}

// A gun at the end of a run shooting along it at the hero's height: jumped over shot by shot.
void Gun(Ctx& c, float h, int type) {
  const int from = c.x;
  const TypeInfo t = InfoOf(type);
  Run(c, 720);
  const int line = c.top - 12;
  const int g = c.b.Add(type, (float)(c.x - 60 - t.width), (float)(line - t.height / 2 - 20));
  c.b[g].SetFloat(LW_CUSTOM1, 100); // it keeps its aim
  c.b[g].SetFloat(LW_BLOCK_ANGLE, (float)M_PI);
  // The block the shots burst on, at the run's start, and the gun's stand.
  Fill(c.b, c.k.block, from, line - 60, from + c.k.block.width, c.top);
  Fill(c.b, c.k.block, c.x - 60 - t.width, line - t.height / 2 - 20 + t.height, c.x - 60, c.top);
  (void)h;
  Mark(c, Kind::Gun, from);
}

// A rocket gun on a roof over the run, low enough for the screen to show the gun above the hero. It
// fires up and back toward the way in, and its rockets turn down after the hero, the faster the
// nearer their aim comes to him, and outlive any run from them: the roof takes them, in front of him
// where the screen shows it. The roof reaches past the gun's range (500 px) on either side, so that
// the hero is under it wherever the gun can fire at him, and none can come round its end at him.
void RocketRoof(Ctx& c, int type) {
  const int from = c.x;
  const TypeInfo t = InfoOf(type);
  const TypeInfo& k = c.k.block;
  Run(c, 80);
  const int at = c.x, length = Blocks(k, 2 * (500 + 80) + t.width);
  Run(c, length + 80);
  const int roof = c.top - kHeroHeight - 30;
  Fill(c.b, k, at, roof - k.height, at + length, roof);
  const int g = c.b.Add(type, (float)(at + (length - t.width) / 2), (float)(roof - k.height - t.height));
  c.b[g].SetFloat(LW_CUSTOM1, 100);                     // it keeps its aim
  c.b[g].SetFloat(LW_BLOCK_ANGLE, (float)(0.9 - M_PI)); // up, back toward the way in
  Mark(c, Kind::Gun, from);
}

// A belt over a gap, running against the hero; the far bank's face is a belt turned upright, its top
// flush with the floor, which the hero crosses.
void Conveyor(Ctx& c, float h, int type) {
  const int from = c.x;
  Run(c, 80);
  const TypeInfo t = InfoOf(type);
  const int n = 2 + (h > 0.5f ? 1 : 0), at = c.x, speed = -Lerp(120, 220, h);
  Bed(c, at - 20, at + n * t.width);
  for (int i = 0; i < n; ++i) {
    const int r = c.b.Add(type, (float)(at + i * t.width), (float)c.top);
    c.b[r].SetFloat(LW_CUSTOM1, (float)speed);
    c.b[r].SetInt(LW_FLIP_X, 1); // drawn mirrored, its chevrons run the way it carries: back
  }
  const int face = c.b.Add(type, (float)(at + n * t.width), (float)c.top);
  c.b[face].SetInt(LW_ROTATED, 1);
  c.b[face].SetFloat(LW_X2, (float)(at + n * t.width + t.height));
  c.b[face].SetFloat(LW_Y2, (float)(c.top + t.width));
  c.b[face].SetFloat(LW_CUSTOM1, (float)speed);
  c.x = at + n * t.width + t.height; // turned upright, the belt is as wide as it was high
  Run(c, 160);
  Mark(c, Kind::Conveyor, from);
}

// A pool of water or sand in a walled pit, the run going on beyond it: a narrow one the hero jumps,
// or (h above a half) one too wide to jump, so that he comes down in it and goes on slowed: hopping
// out of water at its far side, or across sand, which lets him jump again at every touch.
void Pool(Ctx& c, Kind kind, float h, int type) {
  const int from = c.x;
  Run(c, 80);
  const TypeInfo t = InfoOf(type);
  const bool sand = DefaultsOf(type).sand;
  const bool wide = h > 0.5f;
  // A wide pool is shallow: a hero wading on its bed hops out at its far side.
  const int gap = Blocks(t, wide ? 640 : 160), depth = sand || wide ? 40 : 120, at = c.x;
  const TypeInfo& k = c.k.block;
  Fill(c.b, k, at - k.width, c.top + c.k.floor.height, at, c.top + depth);
  Fill(c.b, k, at + gap, c.top, at + gap + k.width, c.top + depth);
  Fill(c.b, k, at, c.top + depth, at + gap, c.top + depth + k.height);
  for (int y = c.top; y < c.top + depth; y += t.height)
    for (int x = at; x < at + gap; x += t.width)
      c.b.Add(type, (float)x, (float)y);
  c.x = at + gap + k.width;
  Run(c, 160);
  Mark(c, kind, from);
}

// Blocks over a gap that sink under the hero: he crosses them without stopping.
void Crumble(Ctx& c, float h, int type) {
  const int from = c.x;
  Run(c, 80);
  const TypeInfo t = InfoOf(type);
  // Each block sinks on its own, the next standing as a wall before him: a bridge short enough
  // to be jumped whole, which betrays a hero who lands on it.
  const int width = Blocks(t, Lerp(80, 200, h)), at = c.x;
  // They sink at 200 px/s under him: the spikes deep enough below that a hero who touches down on
  // them has a moment to jump on, more the easier the section.
  if (c.k.spike >= 0) SpikesOn(c, at - 20, width + 40, c.top + Lerp(150, 100, h) + Spike(c).height);
  c.x = at + width;
  for (int x = at; x < at + width; x += t.width)
    c.b.Add(type, (float)x, (float)c.top);
  // The run goes on a step lower: a block sunk under him never leaves him against its side.
  c.top += 80;
  Run(c, 160);
  Mark(c, Kind::Crumble, from);
}

// A wall of bricks across the run: the hero breaks through where he touches it.
void Bricks(Ctx& c, int type) {
  const int from = c.x;
  const TypeInfo t = InfoOf(type);
  Run(c, 200);
  for (int y = c.top - 3 * t.height; y < c.top; y += t.height)
    c.b.Add(type, (float)c.x, (float)y);
  Run(c, 200);
  Mark(c, Kind::Bricks, from);
}

// A bubble at the foot of a wall higher than a jump: it takes the hero up and drifts him over the
// ledge at its top, where he jumps out of it.
void Bubble(Ctx& c, float h, int type) {
  const int from = c.x;
  const TypeInfo t = InfoOf(type);
  Run(c, 360);
  const TypeInfo& k = c.k.block;
  // Nothing hangs over the wall's top: a rider held under an overhang could only wait there, and a
  // burst bubble does not come back. It rises briskly and drifts on by itself, so a rider who only
  // leans the way on is carried over the ledge.
  const int height = std::max(120, Lerp(160, 280, h)) / k.height * k.height;
  const int i = c.b.Add(type, (float)(c.x - 200), (float)(c.top - t.height));
  c.b[i].SetFloat(LW_CUSTOM1, 400);
  c.b[i].SetFloat(LW_CUSTOM2, 90);
  Fill(c.b, k, c.x, c.top - height, c.x + k.width, c.top + 40);
  c.x += k.width;
  c.top -= height;
  Run(c, 200);
  Mark(c, Kind::Bubble, from);
}

// A portal acts within a few pixels of its centre: it stands sunk into the floor, its centre as
// high as a walking hero's, small or not.
float PortalY(const Ctx& c, int type) { return (float)(c.top - 12 - InfoOf(type).height / 2); }

// A teleporter before a gap too wide to jump, its partner (the next record, as the game pairs
// them) on the far side; between the sets it holds the hero a moment at the far side.
void Teleporter(Ctx& c, float h, int type) {
  const int from = c.x;
  Run(c, 200);
  const int at = c.x;
  const int width = Lerp(460, 540, h);
  const int in = c.b.Add(type, (float)(at - 120), PortalY(c, type));
  const int out = c.b.Add(type, (float)(at + width + 100), PortalY(c, type));
  c.b[in].SetFloat(LW_CUSTOM1, 1);
  c.b[out].SetFloat(LW_CUSTOM1, -1);
  // Both glow.
  c.b[in].SetFloat(LW_CUSTOM3, 150);
  c.b[out].SetFloat(LW_CUSTOM3, 150);
  // Between the sets the far portal holds the hero, hidden, for 0.3 s before it lets him go on.
  if (PlaceOf(c.number).set < 0) c.b[in].SetFloat(LW_CUSTOM2, 30);
  Gap(c, width);
  Run(c, 240);
  Mark(c, Kind::Teleporter, from);
}

// A cannon before a gap too wide to jump: it takes the hero up and fires him over.
void Cannon(Ctx& c, float h, int type) {
  const int from = c.x;
  Run(c, 300);
  const TypeInfo t = InfoOf(type);
  const int i = c.b.Add(type, (float)(c.x - 120), (float)(c.top - t.height));
  c.b[i].SetFloat(LW_BLOCK_ANGLE, 0.8f); // up and to the right
  c.b[i].SetFloat(LW_CUSTOM2, 30);       // loading for 0.3 s
  c.b[i].SetFloat(LW_FPS, 20);           // its shot's speed (times 20)
  Gap(c, Lerp(380, 440, h));
  Run(c, 300);
  Mark(c, Kind::Cannon, from);
}

// A portal that shrinks the hero before a passage under a roof of spikes only a small hero passes,
// and one that makes him his size again after it.
void Squeeze(Ctx& c, float h, int shrink, int grow) {
  const int from = c.x;
  Run(c, 200);
  c.b.Add(shrink, (float)(c.x - 120), PortalY(c, shrink));
  const int at = c.x, w = Spike(c).width;
  const int length = (std::max(40, Lerp(160, 280, h)) + w - 1) / w * w;
  Run(c, length + 240);
  const Band band = DeadlyBand(c.k.spike);
  // The small hero is 15 px tall: the spikes' points 5 px over his head.
  const int roof = c.top - 15 - 5 - (int)band.bottom;
  const TypeInfo& k = c.k.block;
  Fill(c.b, k, at, roof - k.height, at + length, roof);
  for (int x = at; x < at + length; x += w)
    SpikeDown(c, x, roof);
  c.b.Add(grow, (float)(at + length + 100), PortalY(c, grow));
  Mark(c, Kind::Squeeze, from);
}

// A run of ice up to a gap.
void Ice(Ctx& c, float h, int type) {
  const int from = c.x;
  Run(c, 80);
  const TypeInfo t = InfoOf(type);
  for (int i = 0; i < 4; ++i, c.x += t.width)
    c.b.Add(type, (float)c.x, (float)c.top);
  Gap(c, Lerp(110, 180, h));
  Run(c, 200);
  Mark(c, Kind::Ice, from);
}

// A gap with a laser turret at its foot aiming up: a hero who drops in is burnt.
void Laser(Ctx& c, float h, int type) {
  const int from = c.x;
  Run(c, 80);
  // Before the gap, the board that shows the way past the turret: the held jump over its beam's tip.
  const samplepack::TutorialBoard* board = samplepack::BoardFor(samplepack::Lesson::LaserWay);
  if (board && board->set == c.spriteSet) StandBoard(c.b, board->type, from - 40, c.top);
  const TypeInfo t = InfoOf(type);
  const int width = Lerp(110, 180, h), at = c.x;
  Gap(c, width);
  const int i = c.b.Add(type, (float)(at + (width - t.width) / 2), (float)(c.top + 40 - t.height));
  c.b[i].SetFloat(LW_CUSTOM1, 60);
  c.b[i].SetFloat(LW_BLOCK_ANGLE, (float)-M_PI_2);
  Run(c, 200);
  Mark(c, Kind::Laser, from);
}

// A chainsaw swinging as a pendulum over the run: passed between its swings.
void Chainsaw(Ctx& c, float h, int type) {
  const int from = c.x;
  const TypeInfo t = InfoOf(type);
  Run(c, 600);
  const int i = c.b.Add(type, (float)(from + 300 - t.width / 2), (float)(c.top - 150));
  c.b.Circle(i, (float)Lerp(12, 22, h), 110, 0, 1.2f);
  Mark(c, Kind::Chainsaw, from);
}

// Blocks that come and go, bridging a gap.
void Blinking(Ctx& c, float h) {
  const int from = c.x;
  Run(c, 80);
  const TypeInfo t = InfoOf(kBlinkingType);
  const int width = Blocks(t, Lerp(180, 260, h)), at = c.x;
  Gap(c, width);
  for (int x = at; x < at + width; x += t.width) {
    const int i = c.b.Add(kBlinkingType, (float)x, (float)c.top);
    c.b[i].SetFloat(LW_CUSTOM2, (float)(10 * ((x - at) / t.width % 3)));
  }
  Run(c, 160);
  Mark(c, Kind::Blinking, from);
}

// A stretch steered by the arrow buttons: a tilt zone where it starts hands the steering to them (the
// screen shows them), and one where it ends hands it back. It is flat: a player new to the buttons
// has only to run along it.
void ArrowStretch(Ctx& c, int type) {
  const int from = c.x;
  Run(c, 520);
  const TypeInfo t = InfoOf(type);
  for (const int at : {from + 60, from + 460}) {
    const int i = c.b.Add(type, (float)at, (float)(c.top - t.height));
    c.b[i].SetFloat(LW_CUSTOM1, at == from + 60 ? 0 : 1);
  }
  Mark(c, Kind::Tilt, from);
}

// A thing that only shows: a swarm of dust high over the run.
void Swarm(Ctx& c, int type) {
  const int from = c.x;
  Run(c, 400);
  const int i = c.b.Add(type, (float)(from + 200), (float)(c.top - 160));
  c.b[i].SetFloat(LW_CUSTOM1, 120);
  Mark(c, Kind::Swarm, from);
}

} // namespace

const char* NameOf(Kind kind) {
  static const char* const names[] = {
      "spikes",   "gap",   "islands",  "tunnel",   "steps",  "climb",      "drop",   "ferry",
      "elevator", "gate",  "balloons", "saucer",   "traps",  "monster",    "gun",    "conveyor",
      "sand",     "water", "crumble",  "bricks",   "bubble", "teleporter", "cannon", "squeeze",
      "ice",      "laser", "chainsaw", "blinking", "tilt",   "swarm",
  };
  const int i = (int)kind;
  return i >= 0 && i < (int)(sizeof names / sizeof *names) ? names[i] : "lesson";
}

void Run(Ctx& c, int length) {
  const int from = c.x;
  c.x = Floor(c.b, c.k.floor, c.x, c.top, length);
  c.floors.push_back({from, c.x, c.top});
}

bool HomingGun(const Kit& k) {
  const int gun = k.Of(&gameRect::guns);
  return gun >= 0 && DefaultsOf(gun + 1).turnRate != 0;
}

bool CanBuild(const Kit& k, Kind kind) {
  switch (kind) {
  case Kind::Spikes:
  case Kind::Gap:
  case Kind::Islands:
  case Kind::Tunnel:
  case Kind::Steps:
  case Kind::Climb:
  case Kind::Drop:
  case Kind::Ferry:
  case Kind::Elevator:
    return k.spike >= 0;
  case Kind::Gate:
    return k.saw >= 0 || k.spike >= 0;
  case Kind::Balloons:
    return k.Of(&gameRect::balloon) >= 0;
  case Kind::Saucer:
    return k.Of(&gameRect::ufo) >= 0;
  case Kind::Traps:
    return k.Of(&gameRect::trap) >= 0;
  case Kind::Monster:
    return k.Of(&gameRect::monster) >= 0;
  case Kind::Gun:
    // A straight shooter: a homing rocket turns back on the hero, and its gun stands over a roofed
    // run that a level lays apart from its ideas (HomingGun).
    return k.Of(&gameRect::guns) >= 0 && !HomingGun(k);
  case Kind::Conveyor:
    return k.Of(&gameRect::conveyor) >= 0;
  case Kind::Sand:
    return k.Of(&gameRect::sand) >= 0;
  case Kind::Water:
    return k.Of(&gameRect::water) >= 0;
  case Kind::Crumble:
    return k.Of(&gameRect::falling) >= 0;
  case Kind::Bricks:
    return k.Of(&gameRect::brick) >= 0;
  case Kind::Bubble:
    return k.Of(&gameRect::bubble) >= 0;
  case Kind::Teleporter:
    return k.Of(&gameRect::teleporter) >= 0;
  case Kind::Cannon:
    return k.Of(&gameRect::cannon) >= 0;
  case Kind::Squeeze:
    return k.Of(&gameRect::shrink) >= 0 && k.Of(&gameRect::grow) >= 0 && k.spike >= 0;
  case Kind::Ice:
    return k.Of(&gameRect::ice) >= 0;
  case Kind::Laser:
    return k.Of(&gameRect::laser) >= 0;
  case Kind::Chainsaw:
    return k.Of(&gameRect::chainsaw) >= 0;
  case Kind::Blinking:
    return k.blinking;
  case Kind::Tilt:
    return k.Of(&gameRect::tilt) >= 0;
  case Kind::Swarm:
    return k.Of(&gameRect::swarm) >= 0;
  }
  return false;
}

void Build(Ctx& c, Kind kind, float h) {
  const Kit& k = c.k;
  switch (kind) {
  case Kind::Spikes:
    return SpikeStrip(c, h);
  case Kind::Gap:
    return GapSection(c, h);
  case Kind::Islands:
    return Islands(c, h);
  case Kind::Tunnel:
    return Tunnel(c, h);
  case Kind::Steps:
    return Steps(c, h);
  case Kind::Climb:
    return Climb(c, h);
  case Kind::Drop:
    return Drop(c, h);
  case Kind::Ferry:
    return Ferry(c, h);
  case Kind::Elevator:
    return Elevator(c, h);
  case Kind::Gate:
    return Gate(c, h);
  case Kind::Balloons:
    return Balloons(c, h, k.Of(&gameRect::balloon));
  case Kind::Saucer:
    return Saucer(c, h, k.Of(&gameRect::ufo));
  case Kind::Traps:
    return Traps(c, h, k.Of(&gameRect::trap));
  case Kind::Monster:
    return Monster(c, h, k.Of(&gameRect::monster));
  case Kind::Gun:
    return HomingGun(k) ? RocketRoof(c, k.Of(&gameRect::guns)) : Gun(c, h, k.Of(&gameRect::guns));
  case Kind::Conveyor:
    return Conveyor(c, h, k.Of(&gameRect::conveyor));
  case Kind::Sand:
    return Pool(c, kind, h, k.Of(&gameRect::sand));
  case Kind::Water:
    return Pool(c, kind, h, k.Of(&gameRect::water));
  case Kind::Crumble:
    return Crumble(c, h, k.Of(&gameRect::falling));
  case Kind::Bricks:
    return Bricks(c, k.Of(&gameRect::brick));
  case Kind::Bubble:
    return Bubble(c, h, k.Of(&gameRect::bubble));
  case Kind::Teleporter:
    return Teleporter(c, h, k.Of(&gameRect::teleporter));
  case Kind::Cannon:
    return Cannon(c, h, k.Of(&gameRect::cannon));
  case Kind::Squeeze:
    return Squeeze(c, h, k.Of(&gameRect::shrink), k.Of(&gameRect::grow));
  case Kind::Ice:
    return Ice(c, h, k.Of(&gameRect::ice));
  case Kind::Laser:
    return Laser(c, h, k.Of(&gameRect::laser));
  case Kind::Chainsaw:
    return Chainsaw(c, h, k.Of(&gameRect::chainsaw));
  case Kind::Blinking:
    return Blinking(c, h);
  case Kind::Tilt:
    return ArrowStretch(c, k.Of(&gameRect::tilt));
  case Kind::Swarm:
    return Swarm(c, k.Of(&gameRect::swarm));
  }
}

} // namespace levelgen
