// GL driven outside the batcher's command lists, and the rule for it. The batcher records what is
// drawn and the back end (gl_backend.h) draws it later, at the end of the frame or sooner; so code
// that drives GL itself (texture uploads and parameters, the projection and viewport, the scissor
// test, a draw of its own) does it through the back end's calls of GL's names (Backend_Enable,
// Backend_Viewport, ...; no code but the back end calls GL), and must:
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

// Binds a texture to work on it (not to draw with: GLES_SelectTexture records that).
inline void GLC_BindTexture(GLuint name) {
  GLES_FlushBuffer();
  Backend_BindTexture(name);
}
inline void GLC_TexImage2D(GLint level, GLenum format, GLsizei w, GLsizei h, GLenum type, const void* data) {
  GLES_FlushBuffer();
  Backend_TexImage2D(level, format, w, h, type, data);
}
// Part of the bound texture's level 0 given new texels: what is known of its alpha goes.
inline void GLC_TexSubImage2D(GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type,
                              const void* data) {
  GLES_FlushBuffer();
  Backend_TexSubImage2D(x, y, w, h, format, type, data);
}
inline void GLC_CompressedTexImage2D(GLint level, GLenum format, GLsizei w, GLsizei h, GLsizei size,
                                     const void* data) {
  GLES_FlushBuffer();
  Backend_CompressedTexImage2D(level, format, w, h, size, data);
}
inline void GLC_TexParameter(GLenum pname, GLint value) {
  GLES_FlushBuffer();
  Backend_TexParameter(pname, value);
}
inline void GLC_UnpackAlignment(GLint alignment) {
  GLES_FlushBuffer();
  Backend_UnpackAlignment(alignment);
}
inline GLuint GLC_GenTexture() {
  GLES_FlushBuffer();
  return Backend_GenTexture();
}
inline void GLC_DeleteTexture(GLuint name) {
  GLES_FlushBuffer();
  Backend_DeleteTexture(name);
}
