// The GL calls of the renderer, the textures and the GL drawing helpers, each counted in
// g_GLES_CallCounts on its way to GL. While a frame is held (frame_hold.h) the renderer's state
// calls are held with it and counted when they are sent.
#pragma once

#include <GLES/gl.h>
#include <GLES/glext.h>

#include "frame_hold.h"
#include "gl_renderer.h"
#include "texture_alpha.h"

inline void GLC_DrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
  ++g_GLES_CallCounts.drawCalls;
  g_GLES_CallCounts.indicesDrawn += (u32)count;
  glDrawElements(mode, count, type, indices);
}
inline void GLC_BlendFunc(GLenum src, GLenum dst) {
  if (g_frameHolding) return FrameHold_Call(HeldCall::BlendFunc, src, dst);
  ++g_GLES_CallCounts.blendFuncs;
  glBlendFunc(src, dst);
}
inline void GLC_SetBlending(bool on) {
  if (g_frameHolding) return FrameHold_Call(HeldCall::Blending, on);
  ++g_GLES_CallCounts.blendSwitches;
  on ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
}
inline void GLC_TexEnvMode(GLint mode) {
  if (g_frameHolding) return FrameHold_Call(HeldCall::EnvMode, (u32)mode);
  ++g_GLES_CallCounts.texEnvs;
  glTexEnvx(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, mode);
}
inline void GLC_TexEnvColor(const GLfixed* rgba) {
  if (g_frameHolding) return FrameHold_Call(HeldCall::EnvColour, 0, 0, rgba);
  ++g_GLES_CallCounts.texEnvs;
  glTexEnvxv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, rgba);
}
inline void GLC_BindTexture(GLuint name) {
  if (g_frameHolding) return FrameHold_Call(HeldCall::Bind, name);
  ++g_GLES_CallCounts.textureBinds;
  glBindTexture(GL_TEXTURE_2D, name);
}
inline void GLC_SetTexturing(bool on) {
  if (g_frameHolding) return FrameHold_Call(HeldCall::Texturing, on);
  ++g_GLES_CallCounts.textureSwitches;
  on ? glEnable(GL_TEXTURE_2D) : glDisable(GL_TEXTURE_2D);
}
inline void GLC_TexImage2D(GLint level, GLenum format, GLsizei w, GLsizei h, GLenum type, const void* data) {
  GLES_FlushBuffer(); // textures change under GL only after what was drawn before, batched or held
  ++g_GLES_CallCounts.textureUploads;
  glTexImage2D(GL_TEXTURE_2D, level, (GLint)format, w, h, 0, format, type, data);
  TextureAlpha_Uploaded(level, format, type, w, h, data);
}
inline void GLC_CompressedTexImage2D(GLint level, GLenum format, GLsizei w, GLsizei h, GLsizei size,
                                     const void* data) {
  GLES_FlushBuffer(); // textures change under GL only after what was drawn before, batched or held
  ++g_GLES_CallCounts.textureUploads;
  glCompressedTexImage2D(GL_TEXTURE_2D, level, format, w, h, 0, size, data);
  TextureAlpha_Uploaded(level, format, 0, w, h, data); // its alpha is not read: nothing known
}
// Every parameter of a texture goes through here: what it changes decides pixels, so frames drawn
// with the texture before and after it are not taken for the same.
inline void GLC_TexParameter(GLenum pname, GLint value) {
  GLES_FlushBuffer(); // textures change under GL only after what was drawn before, batched or held
  glTexParameterx(GL_TEXTURE_2D, pname, value);
  TextureAlpha_Parameter(pname, value);
}
inline GLuint GLC_GenTexture() {
  GLES_FlushBuffer(); // textures change under GL only after what was drawn before, batched or held
  GLuint name = 0;
  glGenTextures(1, &name);
  if (name) ++g_GLES_CallCounts.texturesCreated;
  TextureAlpha_Made(name);
  return name;
}
inline void GLC_DeleteTexture(GLuint name) {
  GLES_FlushBuffer(); // textures change under GL only after what was drawn before, batched or held
  ++g_GLES_CallCounts.texturesDeleted;
  glDeleteTextures(1, &name);
  TextureAlpha_Deleted(name);
}
