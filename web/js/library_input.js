// Pointer input of the web host. Every pointer that goes down off the controls (and off a
// scrolling page, which the browser scrolls) is a touch until it goes up; a mouse counts
// with its main button only, and a Shift-drag stands for two fingers. Each frame takes the pointers' state since the previous frame.
mergeInto(LibraryManager.library, {
  $TobrelInput: {
    pointers: null, // pointerId -> { downX, downY, x, y, fingers, reported, moved, end }
    primaryDown: false,
    CONTROLS: 'button, input, select, textarea, a[href], [data-scroll]',
  },

  tobrel_js_input_start__deps: ['$TobrelInput'],
  tobrel_js_input_start: function () {
    var pointers = (TobrelInput.pointers = new Map());
    function finish(end) {
      return function (event) {
        var p = pointers.get(event.pointerId);
        if (p && !p.end) p.end = end;
      };
    }
    document.addEventListener('pointerdown', function (event) {
      if (event.pointerType === 'mouse' && event.button !== 0) return;
      TobrelInput.primaryDown = true;
      if (event.target.closest(TobrelInput.CONTROLS)) return;
      event.preventDefault();
      if (event.target.setPointerCapture) event.target.setPointerCapture(event.pointerId);
      pointers.set(event.pointerId, {
        downX: event.clientX,
        downY: event.clientY,
        x: event.clientX,
        y: event.clientY,
        fingers: event.pointerType === 'mouse' && event.shiftKey ? 2 : 1,
        reported: false,
        moved: false,
        end: 0,
      });
    });
    document.addEventListener('pointermove', function (event) {
      var p = pointers.get(event.pointerId);
      if (!p || p.end) return;
      p.x = event.clientX;
      p.y = event.clientY;
      p.moved = true;
    });
    document.addEventListener('pointerup', finish(3));
    document.addEventListener('pointercancel', finish(4));
  },

  // Phases: 0 began, 1 moved, 2 stationary, 3 ended, 4 cancelled. A pointer begins where
  // it went down; what it did before that first report comes in the next frames.
  tobrel_js_input_take__deps: ['$TobrelInput'],
  tobrel_js_input_take: function (out, maxPointers) {
    var count = 0;
    TobrelInput.pointers.forEach(function (p, id) {
      if (count >= maxPointers) return;
      var x = p.x;
      var y = p.y;
      var phase;
      if (!p.reported) {
        phase = 0;
        p.reported = true;
        x = p.downX;
        y = p.downY;
      } else if (p.moved) {
        // A pointer that moved, then went up, moves in this frame and ends in the next.
        phase = 1;
        p.moved = false;
      } else if (p.end) {
        phase = p.end;
        TobrelInput.pointers.delete(id);
      } else {
        phase = 2;
      }
      HEAPF32.set([id, x, y, phase, p.fingers], (out >> 2) + count * 5);
      count++;
    });
    return count;
  },

  tobrel_js_input_take_primary_down__deps: ['$TobrelInput'],
  tobrel_js_input_take_primary_down: function () {
    var down = TobrelInput.primaryDown;
    TobrelInput.primaryDown = false;
    return down ? 1 : 0;
  },
});
