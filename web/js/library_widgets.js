// The widgets of the web host: the element of widget NAME carries data-widget="NAME".
// The core hands over each property change by widget and property number and it is written
// at once, only when its value changed, and only what a frame must: texts update their text
// node, opacities and transforms go to the element's own style. What is made of several
// properties is composed once a frame in apply(): a node whose element gives its designed
// size in data-scale-base moves by its transform alone (no custom property, no layout), and a
// display bar moves its fill by a transform when the fill moves by a device pixel, with
// aria-valuenow once a whole value. A motion the core hands over (how a node's scale, a
// bar's value or a group's opacity goes on while the core's frames are skipped) plays as an
// animation of that transform or opacity; the node's or the bar's own transform is written
// again when its motion ends. Control events go back to the core by widget number.
// A dialog (a text panel, class "panel", or the settings panel, data-dialog) opened by its
// "Open" trigger takes the focus and makes the screen behind it inert; Escape, or the
// browser's back (a phone's back gesture, see library_history.js), presses its data-escape
// button; on "Close" the focus goes back to where it was. A modal layer (data-modal: the lock
// screen while it shows, the gesture guide's close control while it is usable) does the same,
// Escape pressing it when it is data-escape itself; when it goes, the focus goes to the
// control its data-focus-after names, else back where it was. A group marked
// data-inert-when-off leaves the keyboard's and the reader's way while it is not interactable
// (a dimmed bar), and gives the focus back when it is again; within a set marked
// data-keeps-focus (the mode selector), one that goes off holding the focus hands it to the
// set's control in sight; one marked data-untabbable-when-off (the toast, a live region) only
// takes its buttons out of the Tab order. A scroll view (data-scroll) reports its heights to
// the core and takes the content offset the core gives it. A settings page that comes to the
// front at the end of a slide takes the focus, which the page aside would hide.
mergeInto(LibraryManager.library, {
  $TobrelWidgets__deps: ['$TobrelHistory'],
  $TobrelWidgets: {
    elements: [],
    kinds: [],
    shown: [], // per widget: property -> value last written
    composed: [], // per widget: the node's transform or the bar's fill state
    animations: [], // per widget: property -> the animation of its motion
    dirty: [], // widgets whose composed state changed this frame
    properties: [], // property number -> name
    modals: null, // shown modal element -> { inerted, focus }; a Map made at the first use
    dialogsChanged: false,
    keysBound: false,
    focusBefore: [], // focus to give back, one per open text panel
    focusAfterFrame: null, // the control that takes the focus once the frame is written
    MOTION_HOLD: 60000, // ms a motion's animation holds its last value past the motion's end
    FOCUSABLE: 'button, input, select, [tabindex]',

    // The scroll offset the core gives is the content's offset from the view's bottom edge, y up,
    // by the heights it was told last: a text laid out since, whose heights the page's rendering
    // has not told yet, shows from where the core meant (its top for a page that opens).
    scrollTo: function (el, contentY) {
      var told = el.tobrelHeights || { view: el.clientHeight, content: el.scrollHeight };
      el.scrollTop = Math.max(0, told.content - told.view + contentY);
    },

    observeScroll: function (widget, el) {
      var content = el.firstElementChild;
      var observer = new ResizeObserver(function () {
        el.tobrelHeights = { view: el.clientHeight, content: el.scrollHeight };
        _tobrel_web_scroll_heights(widget, el.clientHeight, el.scrollHeight);
      });
      observer.observe(el);
      if (content) observer.observe(content);
    },

    openPanels: function () {
      return Array.prototype.filter.call(document.querySelectorAll('.panel, [data-dialog]'), function (el) {
        return !el.hidden && el.getAttribute('data-trigger') === 'Open';
      });
    },

    // After a frame that opened or closed a text panel: focus and inertness follow.
    updatePanels: function () {
      var open = TobrelWidgets.openPanels();
      var top = open[open.length - 1];
      // The focus a panel takes shows its ring only where the keyboard was in use (the focus
      // it leaves showed one): a page that opens by itself or by a tap draws no ring across
      // it until a key is pressed.
      var keyboard = !!document.activeElement && document.activeElement.matches(':focus-visible');
      Array.prototype.forEach.call(document.querySelectorAll('.screen > *'), function (el) {
        if (!TobrelWidgets.isDialog(el)) {
          if (!el.classList.contains('message-box')) el.inert = open.length > 0;
          return;
        }
        // An open dialog under another (the journal under its question) is out of reach too.
        var below = el !== top && open.indexOf(el) >= 0;
        if (below || el.tobrelBelow) el.inert = el.tobrelBelow = below;
      });
      // A dialog that closes gives the focus back to what opened it, when that is in front again
      // (the journal's delete control, under the question).
      while (TobrelWidgets.focusBefore.length > open.length) {
        var back = TobrelWidgets.focusBefore.pop();
        if ((!top || top.contains(back)) && back && back.isConnected && !back.disabled) back.focus();
      }
      if (top && !top.contains(document.activeElement)) {
        var start = top.querySelector('[data-scroll]') || TobrelWidgets.firstInSight(top);
        if (start) start.focus({ preventScroll: true, focusVisible: keyboard });
      }
      TobrelHistory.follow(open.length);
    },

    // The first usable button in sight within `el`: the settings panel's pages beside the one in
    // front are not, nor the folded modes.
    firstInSight: function (el) {
      return Array.prototype.find.call(el.querySelectorAll('button:not(:disabled)'), function (button) {
        return !button.closest('[inert]') && button.checkVisibility({ visibilityProperty: true });
      });
    },

    // A settings page leaves the front (its x away from 0) holding the focus or comes to it at
    // the end of a slide: the page aside hides what it holds, so the page in front takes the
    // focus, back on the control that had it there before (the one that opened the page that
    // is leaving), else on its first control in sight (its back button).
    pageMoved: function (el, x) {
      var front = x === 0;
      if (el.tobrelFront === front) return;
      el.tobrelFront = front;
      if (!front) {
        if (el.contains(document.activeElement)) el.tobrelFocus = document.activeElement;
        return;
      }
      var dialog = el.closest('[data-dialog]');
      if (dialog && dialog.getAttribute('data-trigger') === 'Open' && !el.contains(document.activeElement)) {
        TobrelWidgets.focusAfterFrame = el.tobrelFocus || el;
      }
      el.tobrelFocus = null;
    },

    isDialog: function (el) {
      return el.classList.contains('panel') || el.hasAttribute('data-dialog');
    },

    panelTrigger: function (el, trigger) {
      var wasOpen = el.getAttribute('data-trigger') === 'Open';
      if (trigger === 'Open' && !wasOpen) {
        TobrelWidgets.focusBefore.push(el.contains(document.activeElement) ? null : document.activeElement);
      }
      TobrelWidgets.dialogsChanged = true;
    },

    // The topmost open panel's escape button, else a shown modal layer's that is one, or null.
    escapeButton: function () {
      var open = TobrelWidgets.openPanels();
      var top = open[open.length - 1];
      var escape = top && top.querySelector('[data-escape]');
      if (!top && TobrelWidgets.modals) {
        TobrelWidgets.modals.forEach(function (state, el) {
          if (el.hasAttribute('data-escape')) escape = el;
        });
      }
      return escape && !escape.disabled ? escape : null;
    },

    // Presses the escape button of what is in front; false when there is none.
    pressEscape: function () {
      var escape = TobrelWidgets.escapeButton();
      if (escape) escape.click();
      return escape !== null;
    },

    onKey: function (event) {
      if (event.key !== 'Escape') return;
      var escape = TobrelWidgets.escapeButton();
      if (escape) escape.click();
      // Else the core may fold what is unfolded (the mode selector).
      if (escape || _tobrel_web_escape() !== 0) event.preventDefault();
    },

    kind: function (el) {
      if (el.tagName === 'BUTTON') return 'button';
      if (el.tagName === 'SELECT') return 'dropdown';
      if (el.tagName === 'INPUT') return el.type === 'checkbox' ? 'toggle' : 'slider';
      if (el.hasAttribute('data-scale-base')) return 'node';
      if (el.querySelector('.fill')) return 'bar';
      return 'display';
    },

    // Control events, and the press and release of a control (a release may happen anywhere).
    bind: function (widget, el, kind) {
      if (kind === 'button') {
        el.addEventListener('click', function () {
          _tobrel_web_click(widget);
        });
      } else if (kind === 'slider') {
        el.addEventListener('input', function () {
          _tobrel_web_slider(widget, parseFloat(el.value));
        });
      } else if (kind === 'toggle') {
        el.addEventListener('change', function () {
          _tobrel_web_toggle(widget, el.checked ? 1 : 0);
        });
      } else if (kind === 'dropdown') {
        el.addEventListener('change', function () {
          _tobrel_web_dropdown(widget, el.selectedIndex);
        });
      } else {
        return;
      }
      var pressed = false;
      function press() {
        if (pressed) return;
        pressed = true;
        _tobrel_web_pointer(widget, 1);
        window.addEventListener('pointerup', release);
        window.addEventListener('pointercancel', release);
      }
      function release() {
        if (!pressed) return;
        pressed = false;
        _tobrel_web_pointer(widget, 0);
        window.removeEventListener('pointerup', release);
        window.removeEventListener('pointercancel', release);
      }
      el.addEventListener('pointerdown', press);
      // Keys move a slider as a finger would that stays on it while it has the focus: held
      // by the first key, let go when the focus leaves.
      if (kind === 'slider') {
        el.addEventListener('keydown', press);
        el.addEventListener('blur', release);
      }
    },

    picture: function (el, name) {
      // A picture is an icon's name, never an address. The style sheet may follow it too.
      if (!/^[A-Za-z0-9_-]+$/.test(name)) return;
      // The page may hold a picture in itself (data-picture names it): it is shown already.
      if (el.getAttribute('data-picture') === name) return;
      el.setAttribute('data-picture', name);
      var img = el.tagName === 'IMG' ? el : el.querySelector('img');
      // Every picture is a view of one sheet (see tools/picture-sheet.mjs). The page already
      // shows most pictures: setting the same address again would paint the image anew.
      var src = 'icons/pictures.svg#' + name;
      if (img && img.getAttribute('src') !== src) img.src = src;
    },

    // The words a screen reader says for a label (its accessible name) instead of its text: a
    // text without a role of its own cannot carry a name, so the words go into a twin beside
    // it that only a reader finds, and the text is hidden from readers. No words: the text.
    twin: function (el) {
      var next = el.nextElementSibling;
      return next && next.hasAttribute('data-spoken-for') ? next : null;
    },

    spoken: function (el, words) {
      var twin = TobrelWidgets.twin(el);
      if (!words) {
        el.removeAttribute('aria-hidden');
        if (twin) twin.remove();
        return;
      }
      if (!twin) {
        twin = document.createElement('span');
        twin.className = 'spoken';
        twin.setAttribute('data-spoken-for', el.getAttribute('data-widget'));
        twin.hidden = el.hidden;
        el.after(twin);
      }
      twin.textContent = words;
      el.setAttribute('aria-hidden', 'true');
    },

    // A label's text: its own text node changes, the element keeps its children.
    text: function (el, value) {
      var node = el.firstChild;
      if (node && node === el.lastChild && node.nodeType === Node.TEXT_NODE) node.data = value;
      else el.textContent = value;
    },

    // A modal layer (data-modal) that shows, or a modal button that becomes usable, makes
    // everything beside its layer of the screen inert and takes the focus; when it goes, the
    // focus goes back where it was.
    modal: function (el, show) {
      var modals = TobrelWidgets.modals || (TobrelWidgets.modals = new Map());
      if (show && !modals.has(el)) {
        var layer = el.closest('.screen > *') || el;
        var inerted = Array.prototype.filter.call(layer.parentElement.children, function (sibling) {
          return sibling !== layer && !sibling.inert;
        });
        inerted.forEach(function (sibling) {
          sibling.inert = true;
        });
        modals.set(el, { inerted: inerted, focus: document.activeElement });
        var first = el.matches('button') ? el : el.querySelector('input, button, select, [tabindex]');
        if (first) first.focus();
      } else if (!show && modals.has(el)) {
        var state = modals.get(el);
        modals.delete(el);
        state.inerted.forEach(function (sibling) {
          sibling.inert = false;
        });
        var after = el.getAttribute('data-focus-after');
        TobrelWidgets.focusAfterFrame = (after && document.querySelector('[data-widget="' + after + '"]')) || state.focus;
      }
    },

    // A group that leaves the keyboard's way keeps the focus it held, and gives it back (a
    // dialog's card leaves that to the dialog).
    inertGroup: function (el, inert) {
      if (inert && el.contains(document.activeElement) && !el.closest('.panel, [data-dialog]')) {
        el.tobrelFocus = document.activeElement;
        // One of a set of groups of which one stays usable (the mode selector folding while an
        // unfolded mode has the focus): the focus goes to the one that stays.
        var set = el.parentElement.closest('[data-keeps-focus]');
        if (set) TobrelWidgets.focusAfterFrame = set;
      }
      el.inert = inert;
      if (!inert && el.tobrelFocus) {
        if (!document.activeElement || document.activeElement === document.body) TobrelWidgets.focusAfterFrame = el.tobrelFocus;
        el.tobrelFocus = null;
      }
    },

    // After the frame's writes, when what it names may have become usable in the same frame. A
    // control takes the focus; a part of the page that is no control, its first control in sight.
    focusAfter: function () {
      var el = TobrelWidgets.focusAfterFrame;
      TobrelWidgets.focusAfterFrame = null;
      // Nothing in a dialog that closed in this frame.
      var dialog = el && el.closest('.panel, [data-dialog]');
      if (dialog && dialog.getAttribute('data-trigger') !== 'Open') return;
      if (el && !el.matches(TobrelWidgets.FOCUSABLE)) el = TobrelWidgets.firstInSight(el);
      if (el && el.isConnected && !el.disabled && !el.closest('[inert]')) el.focus();
    },

    compose: function (widget, property, value) {
      var c = TobrelWidgets.composed[widget];
      if (c[property] === value) return;
      c[property] = value;
      if (!c.dirty) {
        c.dirty = true;
        TobrelWidgets.dirty.push(widget);
      }
    },

    nodeTransform: function (c, scale) {
      var transform = 'scale(' + scale / c.base + ')';
      if (c.x !== 0 || c.y !== 0) transform = 'translate(' + c.x + 'px, ' + -c.y + 'px) ' + transform;
      return transform;
    },

    barFraction: function (c, value) {
      var range = c.max - c.min;
      return range > 0 ? Math.min(1, Math.max(0, (value - c.min) / range)) : 0;
    },

    // While a motion plays its animation shows, not the element's own transform: that is
    // written when no motion plays (written under the animation it would only restyle the
    // element at each of the core's wakes). The motion's end writes it.
    applyNode: function (el, c) {
      if (!c.moving) el.style.transform = TobrelWidgets.nodeTransform(c, c.scale);
    },

    applyComposed: function (widget) {
      var c = TobrelWidgets.composed[widget];
      var el = TobrelWidgets.elements[widget];
      if (TobrelWidgets.kinds[widget] === 'node') TobrelWidgets.applyNode(el, c);
      else TobrelWidgets.applyBar(el, c);
    },

    applyBar: function (el, c) {
      var fraction = TobrelWidgets.barFraction(c, c.value);
      if (!c.width) c.width = el.clientWidth * (window.devicePixelRatio || 1);
      var end = fraction === 0 || fraction === 1;
      var moved = c.rangeChanged || (end && fraction !== c.fraction) || Math.abs(fraction - c.fraction) * c.width >= 1;
      if (moved && !c.moving) {
        c.fraction = fraction;
        c.fill.style.transform = 'scaleX(' + fraction + ')';
      }
      if (c.rangeChanged) {
        el.setAttribute('aria-valuemin', String(c.min));
        el.setAttribute('aria-valuemax', String(c.max));
      }
      c.rangeChanged = false;
      var whole = Math.floor(c.value);
      if (whole !== c.whole) {
        c.whole = whole;
        el.setAttribute('aria-valuenow', String(whole));
      }
    },

    // A node's scale, a bar's value or a group's opacity follows `values` (evenly spaced over
    // the duration) from the page time `start`: an animation of the transform or the opacity
    // alone, which the compositor plays while the core's frames are skipped. No values: the
    // frame's own transform or opacity shows.
    motion: function (widget, property, values, start, duration) {
      var el = TobrelWidgets.elements[widget];
      if (!el) return;
      var playing = TobrelWidgets.animations[widget] || (TobrelWidgets.animations[widget] = {});
      if (playing[property]) playing[property].cancel();
      playing[property] = null;
      var c = TobrelWidgets.composed[widget];
      var kind = TobrelWidgets.kinds[widget];
      if (property !== 'alpha' && c) {
        var ended = c.moving && values.length === 0;
        c.moving = values.length > 0;
        // The element's own transform shows again: as the frames composed it last. Without a
        // motion before, the frames wrote it already.
        if (ended) TobrelWidgets.applyComposed(widget);
      }
      if (values.length === 0) return;
      var target = el;
      var keyframe;
      if (property === 'alpha') {
        keyframe = function (value) {
          return { opacity: String(value) };
        };
      } else if (kind === 'node') {
        keyframe = function (value) {
          return { transform: TobrelWidgets.nodeTransform(c, value) };
        };
      } else if (kind === 'bar') {
        target = c.fill;
        keyframe = function (value) {
          return { transform: 'scaleX(' + TobrelWidgets.barFraction(c, value) + ')' };
        };
      } else {
        return;
      }
      // One interpolation, from the first value to the sample farthest from it, along an easing
      // through every sample (each at its place between those two, at its time): the same
      // piecewise-linear course as a keyframe per sample, which the browser styles faster when
      // the animation starts. The motion's last value is held a while past its end (the easing
      // stays there): the browser services its animations in main frames over the last frames
      // before one ends, and the motion that follows (the next phase's) replaces this one at
      // the core's wake, before then. A long while: the timeline's timer, once set for the end
      // of an animation replaced since, still runs a main frame then.
      var length = duration + TobrelWidgets.MOTION_HOLD;
      var first = values[0];
      var farthest = first;
      for (var i = 1; i < values.length; i++) {
        if (Math.abs(values[i] - first) > Math.abs(farthest - first)) farthest = values[i];
      }
      var span = farthest - first;
      var place = function (value) {
        return span === 0 ? 0 : (value - first) / span;
      };
      var points = Array.prototype.map.call(values, function (value, i) {
        return place(value) + ' ' + ((i / (values.length - 1)) * duration * 100) / length + '%';
      });
      points.push(place(values[values.length - 1]) + ' 100%');
      // Before its start (a frame drawn a little before the page time it starts at) it shows
      // its first value: the element's own transform, not written while it plays, never shows.
      var animation = target.animate([keyframe(first), keyframe(farthest)], {
        duration: length,
        easing: 'linear(' + points.join(', ') + ')',
        fill: 'both',
      });
      // The document's timeline counts from the same origin as performance.now().
      animation.startTime = start;
      playing[property] = animation;
    },

    write: function (widget, property, value) {
      var el = TobrelWidgets.elements[widget];
      if (!el) return;
      var kind = TobrelWidgets.kinds[widget];
      // A user moves a control's value: compare with what the control shows now.
      if (property === 'value' && (kind === 'toggle' || kind === 'dropdown' || kind === 'slider')) {
        if (kind === 'toggle') el.checked = value;
        else if (kind === 'dropdown') el.selectedIndex = value;
        else if (parseFloat(el.value) !== value) el.value = String(value);
        return;
      }
      if (kind === 'node' && (property === 'x' || property === 'y' || property === 'scale')) {
        TobrelWidgets.compose(widget, property, value);
        return;
      }
      if (kind === 'bar' && (property === 'min' || property === 'max' || property === 'value')) {
        if (property !== 'value') TobrelWidgets.composed[widget].rangeChanged = true;
        TobrelWidgets.compose(widget, property, value);
        return;
      }
      var shown = TobrelWidgets.shown[widget];
      // A scroll position the core gives is taken even when it gave it last: the user may
      // have scrolled since.
      if (property !== 'trigger' && property !== 'contentY' && shown[property] === value) return;
      shown[property] = value;
      switch (property) {
        case 'shown':
          el.hidden = !value;
          if (TobrelWidgets.twin(el)) TobrelWidgets.twin(el).hidden = !value;
          // A modal button follows whether it is usable instead (it shows throughout).
          if (el.hasAttribute('data-modal') && kind !== 'button') TobrelWidgets.modal(el, value);
          break;
        case 'accessibleName':
          if (kind === 'display' && !el.hasAttribute('role')) TobrelWidgets.spoken(el, value);
          else el.setAttribute('aria-label', value);
          break;
        case 'accessibleValue':
          el.setAttribute('aria-valuetext', value);
          break;
        case 'expanded':
          el.setAttribute('aria-expanded', String(value));
          break;
        case 'pressed':
          el.setAttribute('aria-pressed', String(value));
          break;
        case 'text':
          TobrelWidgets.text(el, value);
          break;
        case 'alpha':
          el.style.opacity = String(value);
          break;
        case 'color':
          el.style.setProperty('--widget-color', value);
          break;
        case 'picture':
          TobrelWidgets.picture(el, value);
          break;
        case 'drawn':
          el.toggleAttribute('data-undrawn', !value);
          break;
        case 'interactable':
          if (kind === 'button' || kind === 'slider' || kind === 'toggle' || kind === 'dropdown') {
            // A dialog's control that goes off with the focus (the help's Next on its last page)
            // hands it to the dialog's text, as the dialog opened.
            var dialog = !value && el === document.activeElement && el.closest('.panel, [data-dialog]');
            if (dialog) TobrelWidgets.focusAfterFrame = dialog.querySelector('[data-scroll]') || dialog;
            el.disabled = !value;
            if (el.hasAttribute('data-modal')) TobrelWidgets.modal(el, value);
          } else {
            el.toggleAttribute('data-noninteractable', !value);
            // A group that hides its controls takes them out of the keyboard's and the reader's way.
            if (el.hasAttribute('data-inert-when-off')) TobrelWidgets.inertGroup(el, !value);
            // A live region stays in the reader's tree; only its controls leave the Tab order.
            if (el.hasAttribute('data-untabbable-when-off')) {
              el.querySelectorAll('button').forEach(function (button) {
                if (value) button.removeAttribute('tabindex');
                else button.tabIndex = -1;
              });
            }
          }
          break;
        case 'blocksTouches':
          el.toggleAttribute('data-passthrough', !value);
          break;
        case 'min':
        case 'max':
          if (kind === 'slider') el[property] = String(value);
          else el.style.setProperty('--' + property, String(value));
          break;
        case 'options':
          el.replaceChildren.apply(
            el,
            (value === '' ? [] : value.split('\n')).map(function (text) {
              var option = document.createElement('option');
              option.textContent = text;
              return option;
            })
          );
          break;
        case 'trigger':
          if (TobrelWidgets.isDialog(el)) TobrelWidgets.panelTrigger(el, value);
          el.setAttribute('data-trigger', value);
          break;
        case 'path':
          // A trace's drawing: the path element's own geometry, no layout of the page.
          el.setAttribute('d', value);
          break;
        case 'contentX':
          break;
        case 'contentY':
          if (el.hasAttribute('data-scroll')) TobrelWidgets.scrollTo(el, value);
          break;
        default:
          if (property === 'x' && el.classList.contains('page')) TobrelWidgets.pageMoved(el, value);
          // Positions, scales, scroll and layout offsets: custom properties for the style sheet.
          el.style.setProperty('--' + property, String(value));
      }
    },
  },

  tobrel_js_widget_register__deps: ['$TobrelWidgets'],
  tobrel_js_widget_register: function (widget, name) {
    var el = document.querySelector('[data-widget="' + CSS.escape(UTF8ToString(name)) + '"]');
    var kind = el ? TobrelWidgets.kind(el) : 'display';
    TobrelWidgets.elements[widget] = el;
    TobrelWidgets.kinds[widget] = kind;
    TobrelWidgets.shown[widget] = {};
    if (kind === 'node') {
      TobrelWidgets.composed[widget] = { x: 0, y: 0, scale: 1, base: parseFloat(el.getAttribute('data-scale-base')) || 1 };
    } else if (kind === 'bar') {
      TobrelWidgets.composed[widget] = { min: 0, max: 1, value: 0, fill: el.querySelector('.fill'), fraction: -1 };
      // The bar's width in device pixels is read again after a resize, at its next move.
      window.addEventListener('resize', function () {
        TobrelWidgets.composed[widget].width = 0;
      });
    }
    if (!el) return;
    TobrelWidgets.bind(widget, el, kind);
    if (el.hasAttribute('data-scroll')) TobrelWidgets.observeScroll(widget, el);
    if (TobrelWidgets.isDialog(el) && !TobrelWidgets.keysBound) {
      document.addEventListener('keydown', TobrelWidgets.onKey);
      TobrelHistory.start(TobrelWidgets.pressEscape);
      TobrelWidgets.keysBound = true;
    }
  },

  tobrel_js_widget_property__deps: ['$TobrelWidgets'],
  tobrel_js_widget_property: function (property, name) {
    TobrelWidgets.properties[property] = UTF8ToString(name);
  },

  tobrel_js_widget_bool__deps: ['$TobrelWidgets'],
  tobrel_js_widget_bool: function (widget, property, value) {
    TobrelWidgets.write(widget, TobrelWidgets.properties[property], value !== 0);
  },

  tobrel_js_widget_number__deps: ['$TobrelWidgets'],
  tobrel_js_widget_number: function (widget, property, value) {
    TobrelWidgets.write(widget, TobrelWidgets.properties[property], value);
  },

  tobrel_js_widget_text__deps: ['$TobrelWidgets'],
  tobrel_js_widget_text: function (widget, property, text, textLength) {
    TobrelWidgets.write(widget, TobrelWidgets.properties[property], UTF8ToString(text, textLength));
  },

  tobrel_js_widget_color__deps: ['$TobrelWidgets'],
  tobrel_js_widget_color: function (widget, property, r, g, b, a) {
    function channel(v) {
      return Math.round(Math.min(1, Math.max(0, v)) * 255);
    }
    var css = 'rgb(' + channel(r) + ' ' + channel(g) + ' ' + channel(b) + ' / ' + Math.min(1, Math.max(0, a)) + ')';
    TobrelWidgets.write(widget, TobrelWidgets.properties[property], css);
  },

  // A list is written as its texts joined by line breaks (an option holds no line break).
  tobrel_js_widget_text_list__deps: ['$TobrelWidgets'],
  tobrel_js_widget_text_list: function (widget, property, texts, count) {
    var list = [];
    for (var i = 0; i < count; i++) list.push(UTF8ToString(HEAPU32[(texts >> 2) + i]));
    TobrelWidgets.write(widget, TobrelWidgets.properties[property], list.join('\n'));
  },

  tobrel_js_widget_trigger__deps: ['$TobrelWidgets'],
  tobrel_js_widget_trigger: function (widget, trigger, triggerLength) {
    TobrelWidgets.write(widget, 'trigger', UTF8ToString(trigger, triggerLength));
  },

  tobrel_js_widget_motions_supported: function () {
    return typeof Element.prototype.animate === 'function' ? 1 : 0;
  },

  tobrel_js_widget_motion__deps: ['$TobrelWidgets'],
  tobrel_js_widget_motion: function (widget, property, samples, count, start, duration) {
    TobrelWidgets.motion(widget, TobrelWidgets.properties[property], HEAPF32.slice(samples >> 2, (samples >> 2) + count), start, duration);
  },

  tobrel_js_widgets_apply__deps: ['$TobrelWidgets'],
  tobrel_js_widgets_apply: function () {
    var dirty = TobrelWidgets.dirty;
    TobrelWidgets.dirty = [];
    for (var i = 0; i < dirty.length; i++) {
      TobrelWidgets.composed[dirty[i]].dirty = false;
      TobrelWidgets.applyComposed(dirty[i]);
    }
    if (TobrelWidgets.dialogsChanged) {
      TobrelWidgets.dialogsChanged = false;
      TobrelWidgets.updatePanels();
    }
    TobrelWidgets.focusAfter();
  },
});
