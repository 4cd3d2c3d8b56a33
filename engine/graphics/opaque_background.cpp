// The pass that draws opaque pictures blended at full alpha without blending (opaque_background.h
// says why the pixels stay the same).
#include "opaque_background.h"

#include "texture_alpha.h"

bool OpaqueBackground::Unblendable(const DrawList& list, const DrawCommand& c) {
  const DrawState& s = c.state;
  if (!s.blend || s.envMode != GL_MODULATE || s.dst != GL_ONE_MINUS_SRC_ALPHA ||
      (s.src != GL_SRC_ALPHA && s.src != GL_ONE) || !s.texture)
    return false;
  const TextureAlpha* tex = TextureAlphaOf(s.texture);
  if (!tex || !tex->noAlpha) return false;
  const GLubyte* colours = list.Colours(c);
  for (u32 v = 0; v < c.vertices; ++v)
    if (colours[v * kVertexColourBytes + 3] != 255) return false;
  return true;
}

void OpaqueBackground::Run(DrawList& list) const {
  for (size_t i = 0; i < list.Size(); ++i)
    if (Unblendable(list, list[i])) list.StateOf(i).blend = 0;
}
