// The OpenGL 1.x functions the stand-in offers, each as
//   GL_FUNCTION(result type, name, (parameters), (arguments))
// The stand-in defines every one (GLEntryPoints.cpp) and forwards the call to
// the same function of the OSMesa library, so that product code and GLU, whose
// own calls into GL find these definitions first, all draw on OSMesa's current
// context. Product code that needs another GL function adds it here; until
// then its program does not link.
//
// Included several times, with GL_FUNCTION defined each time.

// Primitives and vertex data.
GL_FUNCTION(void, glBegin, (GLenum mode), (mode))
GL_FUNCTION(void, glEnd, (void), ())
GL_FUNCTION(void, glVertex2d, (GLdouble x, GLdouble y), (x, y))
GL_FUNCTION(void, glVertex2f, (GLfloat x, GLfloat y), (x, y))
GL_FUNCTION(void, glVertex2i, (GLint x, GLint y), (x, y))
GL_FUNCTION(void, glVertex3d, (GLdouble x, GLdouble y, GLdouble z), (x, y, z))
GL_FUNCTION(void, glVertex3f, (GLfloat x, GLfloat y, GLfloat z), (x, y, z))
GL_FUNCTION(void, glVertex3dv, (const GLdouble* v), (v))
GL_FUNCTION(void, glVertex3fv, (const GLfloat* v), (v))
GL_FUNCTION(void, glColor3d, (GLdouble red, GLdouble green, GLdouble blue), (red, green, blue))
GL_FUNCTION(void, glColor3f, (GLfloat red, GLfloat green, GLfloat blue), (red, green, blue))
GL_FUNCTION(void, glColor3ub, (GLubyte red, GLubyte green, GLubyte blue), (red, green, blue))
GL_FUNCTION(void, glColor3fv, (const GLfloat* v), (v))
GL_FUNCTION(void, glColor4d, (GLdouble red, GLdouble green, GLdouble blue, GLdouble alpha), (red, green, blue, alpha))
GL_FUNCTION(void, glColor4f, (GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha), (red, green, blue, alpha))
GL_FUNCTION(void, glColor4ub, (GLubyte red, GLubyte green, GLubyte blue, GLubyte alpha), (red, green, blue, alpha))
GL_FUNCTION(void, glColor4fv, (const GLfloat* v), (v))
GL_FUNCTION(void, glNormal3f, (GLfloat nx, GLfloat ny, GLfloat nz), (nx, ny, nz))

// Buffers and state.
GL_FUNCTION(void, glClear, (GLbitfield mask), (mask))
GL_FUNCTION(void, glClearColor, (GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha),
            (red, green, blue, alpha))
GL_FUNCTION(void, glClearDepth, (GLclampd depth), (depth))
GL_FUNCTION(void, glEnable, (GLenum cap), (cap))
GL_FUNCTION(void, glDisable, (GLenum cap), (cap))
GL_FUNCTION(GLboolean, glIsEnabled, (GLenum cap), (cap))
GL_FUNCTION(void, glHint, (GLenum target, GLenum mode), (target, mode))
GL_FUNCTION(void, glShadeModel, (GLenum mode), (mode))
GL_FUNCTION(void, glBlendFunc, (GLenum sfactor, GLenum dfactor), (sfactor, dfactor))
GL_FUNCTION(void, glDepthFunc, (GLenum func), (func))
GL_FUNCTION(void, glDepthMask, (GLboolean flag), (flag))
GL_FUNCTION(void, glPolygonMode, (GLenum face, GLenum mode), (face, mode))
GL_FUNCTION(void, glCullFace, (GLenum mode), (mode))
GL_FUNCTION(void, glLineWidth, (GLfloat width), (width))
GL_FUNCTION(void, glPointSize, (GLfloat size), (size))
GL_FUNCTION(void, glPushAttrib, (GLbitfield mask), (mask))
GL_FUNCTION(void, glPopAttrib, (void), ())

// Transformations.
GL_FUNCTION(void, glViewport, (GLint x, GLint y, GLsizei width, GLsizei height), (x, y, width, height))
GL_FUNCTION(void, glMatrixMode, (GLenum mode), (mode))
GL_FUNCTION(void, glLoadIdentity, (void), ())
GL_FUNCTION(void, glPushMatrix, (void), ())
GL_FUNCTION(void, glPopMatrix, (void), ())
GL_FUNCTION(void, glLoadMatrixd, (const GLdouble* m), (m))
GL_FUNCTION(void, glLoadMatrixf, (const GLfloat* m), (m))
GL_FUNCTION(void, glMultMatrixd, (const GLdouble* m), (m))
GL_FUNCTION(void, glMultMatrixf, (const GLfloat* m), (m))
GL_FUNCTION(void, glTranslated, (GLdouble x, GLdouble y, GLdouble z), (x, y, z))
GL_FUNCTION(void, glTranslatef, (GLfloat x, GLfloat y, GLfloat z), (x, y, z))
GL_FUNCTION(void, glRotated, (GLdouble angle, GLdouble x, GLdouble y, GLdouble z), (angle, x, y, z))
GL_FUNCTION(void, glRotatef, (GLfloat angle, GLfloat x, GLfloat y, GLfloat z), (angle, x, y, z))
GL_FUNCTION(void, glScaled, (GLdouble x, GLdouble y, GLdouble z), (x, y, z))
GL_FUNCTION(void, glScalef, (GLfloat x, GLfloat y, GLfloat z), (x, y, z))
GL_FUNCTION(void, glOrtho,
            (GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble nearVal, GLdouble farVal),
            (left, right, bottom, top, nearVal, farVal))
GL_FUNCTION(void, glFrustum,
            (GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble nearVal, GLdouble farVal),
            (left, right, bottom, top, nearVal, farVal))

// Queries.
GL_FUNCTION(const GLubyte*, glGetString, (GLenum name), (name))
GL_FUNCTION(GLenum, glGetError, (void), ())
GL_FUNCTION(void, glGetBooleanv, (GLenum pname, GLboolean* params), (pname, params))
GL_FUNCTION(void, glGetIntegerv, (GLenum pname, GLint* params), (pname, params))
GL_FUNCTION(void, glGetFloatv, (GLenum pname, GLfloat* params), (pname, params))
GL_FUNCTION(void, glGetDoublev, (GLenum pname, GLdouble* params), (pname, params))

// Completion, pixels, feedback.
GL_FUNCTION(void, glFlush, (void), ())
GL_FUNCTION(void, glFinish, (void), ())
GL_FUNCTION(void, glPixelStorei, (GLenum pname, GLint param), (pname, param))
GL_FUNCTION(void, glReadPixels,
            (GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, GLvoid* pixels),
            (x, y, width, height, format, type, pixels))
GL_FUNCTION(void, glFeedbackBuffer, (GLsizei size, GLenum type, GLfloat* buffer), (size, type, buffer))
GL_FUNCTION(GLint, glRenderMode, (GLenum mode), (mode))
GL_FUNCTION(void, glPassThrough, (GLfloat token), (token))
