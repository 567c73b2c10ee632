// Pointer, key and wheel input of the web host. Every pointer that goes down off the controls
// (and off a scrolling page, which the browser scrolls) is a touch until it goes up; a mouse
// counts with its main button only, and a Shift-drag stands for two fingers. Each frame takes the pointers' latest positions (in device pixels)
// with the times of the events that brought them. The arrow keys and the mouse wheel make
// the rhythm steps a swipe makes, while no control has the keyboard. Any key on a dimmed
// interface only wakes it.
mergeInto(LibraryManager.library, {
  $TobrelInput__deps: ['$TobrelFrame'],
  $TobrelInput: {
    pointers: null, // pointerId -> { down, x, y, time, start, fingers, reported, moved, end }
    primaryDown: false,
    wheel: { axis: -1, travel: 0 },
    CONTROLS: 'button, input, select, textarea, a[href], [role="slider"], [data-scroll]',
    KEYS: { ArrowUp: [0, 1], ArrowDown: [0, 0], ArrowRight: [1, 1], ArrowLeft: [1, 0] },
    // Pixels of wheel travel that make one step; a notch of a mouse wheel is at least this.
    WHEEL_STEP: 50,

    onControl: function (event) {
      return event.target instanceof Element && event.target.closest(TobrelInput.CONTROLS) !== null;
    },

    // The page's touch gestures stay the app's: no scrolling, no fling after a swipe (a fling
    // would swallow the next tap, on Start for instance).
    keepGesture: function (event) {
      if (!TobrelInput.onControl(event) && event.cancelable) event.preventDefault();
    },

    sample: function (p, event) {
      var scale = window.devicePixelRatio || 1;
      p.x = event.clientX * scale;
      p.y = event.clientY * scale;
      p.time = event.timeStamp;
    },

    step: function (axis, increase) {
      return _tobrel_web_step(axis, increase ? 1 : 0) !== 0;
    },

    // Before anything else sees a key: on dimmed controls it only wakes them, as a touch does.
    onAnyKey: function (event) {
      if (_tobrel_web_key() === 0) return;
      event.preventDefault();
      event.stopImmediatePropagation();
    },

    onKey: function (event) {
      var key = TobrelInput.KEYS[event.key];
      if (!key || event.altKey || event.ctrlKey || event.metaKey) return;
      // A control with the focus (the unlock slider, a drop-down) uses the arrows itself.
      var focus = document.activeElement;
      if (focus && focus !== document.body && focus.matches('input, select, textarea, [role="slider"]')) return;
      if (TobrelInput.step(key[0], key[1] === 1)) event.preventDefault();
    },

    // Wheel travel adds up to steps on its main axis; up and right increase.
    onWheel: function (event) {
      var vertical = Math.abs(event.deltaY) >= Math.abs(event.deltaX);
      var delta = vertical ? -event.deltaY : event.deltaX;
      var wheel = TobrelInput.wheel;
      var axis = vertical ? 0 : 1;
      if (wheel.axis !== axis || Math.sign(delta) !== Math.sign(wheel.travel)) {
        wheel.axis = axis;
        wheel.travel = 0;
      }
      // Lines and pages are whole steps.
      wheel.travel += event.deltaMode === 0 ? delta : Math.sign(delta) * TobrelInput.WHEEL_STEP;
      if (Math.abs(wheel.travel) < TobrelInput.WHEEL_STEP) return;
      TobrelInput.step(axis, wheel.travel > 0);
      wheel.travel = 0;
    },
  },

  tobrel_js_input_start__deps: ['$TobrelInput', '$TobrelFrame'],
  tobrel_js_input_start: function () {
    var pointers = (TobrelInput.pointers = new Map());
    function finish(end) {
      return function (event) {
        var p = pointers.get(event.pointerId);
        if (!p || p.end) return;
        var scale = window.devicePixelRatio || 1;
        if (event.clientX * scale !== p.x || event.clientY * scale !== p.y) {
          TobrelInput.sample(p, event);
          p.moved = true;
        }
        p.end = end;
        TobrelFrame.request();
      };
    }
    document.addEventListener('pointerdown', function (event) {
      if (event.pointerType === 'mouse' && event.button !== 0) return;
      TobrelInput.primaryDown = true;
      TobrelFrame.request();
      if (TobrelInput.onControl(event)) return;
      event.preventDefault();
      if (event.target.setPointerCapture) event.target.setPointerCapture(event.pointerId);
      var p = {
        fingers: event.pointerType === 'mouse' && event.shiftKey ? 2 : 1,
        start: event.timeStamp,
        reported: false,
        moved: false,
        end: 0,
      };
      TobrelInput.sample(p, event);
      p.down = { x: p.x, y: p.y, time: p.time };
      pointers.set(event.pointerId, p);
    });
    document.addEventListener('pointermove', function (event) {
      var p = pointers.get(event.pointerId);
      if (!p || p.end) return;
      TobrelInput.sample(p, event);
      p.moved = true;
      TobrelFrame.request();
    });
    document.addEventListener('pointerup', finish(3));
    document.addEventListener('pointercancel', finish(4));
    document.addEventListener('touchstart', TobrelInput.keepGesture, { passive: false });
    document.addEventListener('touchmove', TobrelInput.keepGesture, { passive: false });
    window.addEventListener('keydown', TobrelInput.onAnyKey, { capture: true });
    document.addEventListener('keydown', TobrelInput.onKey);
    document.addEventListener('wheel', TobrelInput.onWheel, { passive: true });
  },

  // Phases: 0 began, 1 moved, 2 stationary, 3 ended, 4 cancelled. A pointer begins where it
  // went down; what it did before that first report comes in the next frames. A pointer that
  // moved, then went up, moves in this frame and ends in the next.
  tobrel_js_input_take__deps: ['$TobrelInput'],
  tobrel_js_input_take: function (out, maxPointers) {
    var count = 0;
    TobrelInput.pointers.forEach(function (p, id) {
      if (count >= maxPointers) return;
      var phase;
      var at = p;
      if (!p.reported) {
        phase = 0;
        p.reported = true;
        at = p.down;
      } else if (p.moved) {
        phase = 1;
        p.moved = false;
      } else if (p.end) {
        phase = p.end;
        TobrelInput.pointers.delete(id);
      } else {
        phase = 2;
      }
      HEAPF32.set([id, at.x, at.y, phase, p.fingers, at.time - p.start], (out >> 2) + count * 6);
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
