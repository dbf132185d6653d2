// The device pixels the game draws per CSS pixel of its canvas (SDL sizes the canvas
// with it). The game draws in software: a whole frame of a phone's screen at three
// device pixels to one is nine times the work of one, and a slide redraws all of it.
// Two to one keeps the letters sharp; a big screen (a tablet) gets fewer still, up to
// about 2.5 million pixels in all.
mergeInto(LibraryManager.library, {
  emscripten_get_device_pixel_ratio__sig: 'd',
  emscripten_get_device_pixel_ratio: function() {
    var ratio = Math.min(devicePixelRatio || 1, 2);
    var canvas = Module['canvas'];
    var area = canvas ? canvas.clientWidth * canvas.clientHeight : 0;
    if (area > 0) ratio = Math.min(ratio, Math.max(1, Math.sqrt(2.5e6 / area)));
    return ratio;
  },
});
