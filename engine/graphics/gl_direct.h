// GL driven outside the batcher's command lists, and the rule for it. The batcher records what is
// drawn and the back end (gl_backend.h) draws it later, at the end of the frame or sooner; so code
// that calls GL itself (texture uploads and parameters, the projection and viewport, the scissor
// test, a draw of its own) must:
//  1. call GLES_FlushBuffer() first: everything recorded so far is drawn before GL changes under
//     it (in a frame, the frame is then drawn as recorded and compared with nothing);
//  2. afterwards, when it changed what the batcher's commands set (blending, the texture
//     environment, texturing or the bound texture, the vertex arrays), either put GL back into the
//     state cache's picture with GLES_RestoreCachingSupport() or say so with GLES_ForgetGLState().
// The texture calls below follow the rule themselves, and count themselves in g_GLES_CallCounts;
// every change to a texture goes through them, so that frames drawn with it before and after are
// never taken for the same (TextureAlpha_Version).
#pragma once

#include <GLES/gl.h>
#include <GLES/glext.h>

#include "gl_backend.h"
#include "gl_renderer.h"
#include "texture_alpha.h"

// Binds a texture to work on it (not to draw with: GLES_SelectTexture records that).
inline void GLC_BindTexture(GLuint name) {
  GLES_FlushBuffer();
  ++g_GLES_CallCounts.textureBinds;
  glBindTexture(GL_TEXTURE_2D, name);
  Backend_TextureBound(name);
}
inline void GLC_TexImage2D(GLint level, GLenum format, GLsizei w, GLsizei h, GLenum type, const void* data) {
  GLES_FlushBuffer();
  ++g_GLES_CallCounts.textureUploads;
  glTexImage2D(GL_TEXTURE_2D, level, (GLint)format, w, h, 0, format, type, data);
  TextureAlpha_Uploaded(level, format, type, w, h, data);
}
// Part of the bound texture's level 0 given new texels: what is known of its alpha goes.
inline void GLC_TexSubImage2D(GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type,
                              const void* data) {
  GLES_FlushBuffer();
  ++g_GLES_CallCounts.textureUploads;
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, format, type, data);
  TextureAlpha_SubImage();
}
inline void GLC_CompressedTexImage2D(GLint level, GLenum format, GLsizei w, GLsizei h, GLsizei size,
                                     const void* data) {
  GLES_FlushBuffer();
  ++g_GLES_CallCounts.textureUploads;
  glCompressedTexImage2D(GL_TEXTURE_2D, level, format, w, h, 0, size, data);
  TextureAlpha_Uploaded(level, format, 0, w, h, data); // its alpha is not read: nothing known
}
inline void GLC_TexParameter(GLenum pname, GLint value) {
  GLES_FlushBuffer();
  glTexParameterx(GL_TEXTURE_2D, pname, value);
  TextureAlpha_Parameter(pname, value);
}
inline GLuint GLC_GenTexture() {
  GLES_FlushBuffer();
  GLuint name = 0;
  glGenTextures(1, &name);
  if (name) ++g_GLES_CallCounts.texturesCreated;
  TextureAlpha_Made(name);
  return name;
}
inline void GLC_DeleteTexture(GLuint name) {
  GLES_FlushBuffer();
  ++g_GLES_CallCounts.texturesDeleted;
  glDeleteTextures(1, &name);
  TextureAlpha_Deleted(name);
  // GL unbinds a deleted texture that was bound.
  Backend_TextureDeleted(name);
}
// A draw of its own (the two-texture blit), counted with the back end's.
inline void GLC_DrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
  ++g_GLES_CallCounts.drawCalls;
  g_GLES_CallCounts.indicesDrawn += (u32)count;
  glDrawElements(mode, count, type, indices);
}
