"""Where GL is loaded when pages are drawn without compositing."""

import os
import unittest

from harness import AppTestCase, wait_until
from test_shared_process import web_processes

# Draws an orange triangle on dark blue and reports the GL version and the
# pixel in the middle of the canvas.
WEBGL_PAGE = """<!doctype html><html><head><title>gl</title></head><body>
<canvas id=c width=64 height=64></canvas><script>
const gl = document.getElementById('c').getContext('webgl');
let report = {webgl: null, pixel: null};
if (gl) {
  const shader = (type, text) => { const s = gl.createShader(type); gl.shaderSource(s, text);
                                   gl.compileShader(s); return s; };
  const program = gl.createProgram();
  gl.attachShader(program, shader(gl.VERTEX_SHADER,
      'attribute vec2 p; void main() { gl_Position = vec4(p, 0, 1); }'));
  gl.attachShader(program, shader(gl.FRAGMENT_SHADER,
      'void main() { gl_FragColor = vec4(1, 0.5, 0, 1); }'));
  gl.linkProgram(program);
  gl.useProgram(program);
  gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
  gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([0, 1, -1, -1, 1, -1]), gl.STATIC_DRAW);
  gl.enableVertexAttribArray(0);
  gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 0, 0);
  gl.clearColor(0, 0, 0.3, 1);
  gl.clear(gl.COLOR_BUFFER_BIT);
  gl.drawArrays(gl.TRIANGLES, 0, 3);
  const pixel = new Uint8Array(4);
  gl.readPixels(32, 32, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
  report = {webgl: gl.getParameter(gl.VERSION), pixel: Array.from(pixel)};
}
fetch('/beacon', {method: 'POST', body: JSON.stringify(report)});
</script></body></html>"""

ORANGE = [255, 128, 0, 255]
HIDING = ("GDK_GL", "__EGL_VENDOR_LIBRARY_FILENAMES")
MESA_VENDOR = "/usr/share/glvnd/egl_vendor.d/50_mesa.json"


def maps_gl_driver(pid):
    with open(f"/proc/{pid}/maps") as f:
        return any(line.rstrip().endswith("_dri.so") for line in f)


def environment(pid):
    with open(f"/proc/{pid}/environ", "rb") as f:
        pairs = [entry.split(b"=", 1) for entry in f.read().split(b"\0") if b"=" in entry]
    return {key.decode(): value.decode(errors="replace") for key, value in pairs}


class UiProcessGl(AppTestCase):
    PORT = 28570

    def start_and_report(self, **env):
        self.session.env.update(env)
        self.server.routes["/"] = ("text/html; charset=utf-8", WEBGL_PAGE)
        app = self.session.start("rendering")
        report = self.server.beacon("webgl", 30)
        self.assertIsNotNone(report, app.stderr())
        web = wait_until(lambda: web_processes(app.pid), 15)
        self.assertTrue(web, app.stderr())
        return app, report, web[0]

    def test_without_compositing_only_the_web_process_loads_gl(self):
        app, report, web = self.start_and_report(VELTO_HARDWARE_ACCELERATION="never")
        # WebGL still draws: the web process has GL.
        self.assertIn("WebGL", report["webgl"] or "", report)
        self.assertEqual(report["pixel"], ORANGE)
        self.assertFalse(maps_gl_driver(app.pid))
        # What hid GL from this process is not passed on.
        inherited = environment(web)
        for name in HIDING:
            self.assertNotIn(name, inherited)

    def test_with_compositing_the_app_keeps_gl(self):
        app, report, _ = self.start_and_report(VELTO_HARDWARE_ACCELERATION="always")
        self.assertEqual(report["pixel"], ORANGE)
        self.assertTrue(maps_gl_driver(app.pid))

    def test_a_wayland_session_is_left_as_it_was(self):
        # No compositor answers, so GTK falls back to X11 here; the app only
        # needs to see that the session names a Wayland display.
        self.session.env.pop("GDK_BACKEND", None)
        app, report, _ = self.start_and_report(VELTO_HARDWARE_ACCELERATION="never",
                                               WAYLAND_DISPLAY="velto-test-no-compositor")
        self.assertEqual(report["pixel"], ORANGE)
        self.assertTrue(maps_gl_driver(app.pid))

    def test_a_vendor_list_the_user_chose_is_left_to_every_process(self):
        app, report, web = self.start_and_report(VELTO_HARDWARE_ACCELERATION="never",
                                                 __EGL_VENDOR_LIBRARY_FILENAMES=MESA_VENDOR)
        self.assertEqual(report["pixel"], ORANGE)
        self.assertEqual(environment(web).get("__EGL_VENDOR_LIBRARY_FILENAMES"), MESA_VENDOR)


if __name__ == "__main__":
    unittest.main()
