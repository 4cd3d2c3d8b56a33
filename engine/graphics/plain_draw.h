// The drawing layer's switch for its speed-ups: drawing done a cheaper way that gives the same
// pixels. SPROCKLET_PLAIN_DRAW=1 in the environment, read once at start-up, turns every one of
// them off, so that the game draws exactly as its drawing calls say; comparing the two shows that
// a speed-up changes no pixel.
#pragma once

// Whether the speed-ups are off.
bool PlainDraw();
// Turns them off or on from now on, whatever the environment said (benchmarks measure both ways).
void SetPlainDraw(bool plain);

// The speed-ups, each of which can be turned off alone (benchmarks measure what each one saves).
// Count is how many there are, and sizes whatever is kept for each: a new one goes before it.
enum class SpeedUp { OpaqueBackground, FrameHold, Occlusion, ChangedArea, Merge, Count };
// Whether a speed-up is on: the switch leaves them on and it was not turned off alone.
bool SpeedUpOn(SpeedUp s);
void SetSpeedUpOff(SpeedUp s, bool off);
