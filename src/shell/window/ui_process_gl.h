#pragma once

namespace velto::shell {

// With acceleration off, the web process paints pages into shared memory and
// this process only shows the finished bitmaps: it never draws with GL.  Yet
// GTK (probing GLX visuals when it opens the display) and WebKit (making its
// EGL display when the first web context is built) would each load the GL
// driver here; with Mesa's software renderer that brings in LLVM, some 25 MiB
// and 60 ms of start-up for nothing.  So while they initialise, both are told
// there is no GL: GTK by its own switch (GDK_GL=disable), WebKit by an empty
// list of EGL vendors for the GL dispatch library.  Each variable is taken
// back as soon as its reader is done, so the web processes (which need GL for
// WebGL) and whatever the app launches inherit the environment as it was.  A
// variable the user set is left alone, and so is a Wayland session.

// First thing in main, while this is the only thread (setting variables is
// not safe once other threads may read them).
void keep_gl_out_of_this_process();

// GTK has opened the display.
void toolkit_initialised();

// The first web context exists; before any web process is started.
void engine_initialised();

}  // namespace velto::shell
