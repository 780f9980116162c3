// The drag strip: a window whose page runs up to the top edge gets a strip
// there that moves the window and toggles fullscreen on a double click.

function startWindowDrag(handle) {
  try {
    if (!handle || typeof handle.startDragging !== 'function') return;
    var pending = handle.startDragging();
    if (pending && typeof pending.catch === 'function') pending.catch(function () {});
  } catch (error) {
    // The window stays where it is.
  }
}

function setupDragStrip(ctx) {
  if (!document.body) return;
  var strip = document.getElementById('velto-top-dom');
  if (!strip && hasImmersiveHeader()) {
    strip = document.createElement('div');
    strip.id = 'velto-top-dom';
    document.body.appendChild(strip);
  }
  if (!strip) return;
  strip.addEventListener('touchstart', function () {
    startWindowDrag(ctx.currentWindow);
  });
  strip.addEventListener('mousedown', function (event) {
    event.preventDefault();
    // The second press of a double click must not start a second move.
    if (event.buttons === 1 && event.detail !== 2) startWindowDrag(ctx.currentWindow);
  });
  strip.addEventListener('dblclick', function () {
    toggleNativeFullscreen(ctx.currentWindow);
  });
}

