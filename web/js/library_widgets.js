// The widgets of the web host: the element of widget NAME carries data-widget="NAME".
// The core's property changes of a frame are queued, then written in one batch; a property
// is written only when its value changed. Texts go through textContent, accessible names
// through aria-label. Control events go back to the core by widget number.
// A text panel (class "panel", a dialog) opened by its "Open" trigger takes the focus and makes the
// screen behind it inert; Escape presses its data-escape button; on "Close" the focus
// goes back to where it was. A scroll view (data-scroll) reports its heights to the core
// and takes the content offset the core gives it.
mergeInto(LibraryManager.library, {
  $TobrelWidgets: {
    elements: [],
    shown: [], // per widget: property -> value last written
    queue: [],
    dialogsChanged: false,
    keysBound: false,
    focusBefore: [], // focus to give back, one per open dialog

    // The scroll offset the core gives is the content's offset from the view's bottom edge, y up.
    scrollTo: function (el, contentY) {
      el.scrollTop = Math.max(0, el.scrollHeight - el.clientHeight + contentY);
    },

    observeScroll: function (widget, el) {
      var content = el.firstElementChild;
      var report = function () {
        _tobrel_web_scroll_heights(widget, el.clientHeight, el.scrollHeight);
      };
      var observer = new ResizeObserver(report);
      observer.observe(el);
      if (content) observer.observe(content);
    },

    openDialogs: function () {
      return Array.prototype.filter.call(document.querySelectorAll('.panel[role="dialog"]'), function (el) {
        return !el.hidden && el.getAttribute('data-trigger') === 'Open';
      });
    },

    // After a batch that opened or closed a dialog: focus and inertness follow.
    updateDialogs: function () {
      var open = TobrelWidgets.openDialogs();
      var top = open[open.length - 1];
      Array.prototype.forEach.call(document.querySelectorAll('.screen > *'), function (el) {
        if (!el.classList.contains('panel') && !el.classList.contains('message-box')) el.inert = open.length > 0;
      });
      while (TobrelWidgets.focusBefore.length > open.length) {
        var back = TobrelWidgets.focusBefore.pop();
        if (!top && back && back.isConnected && !back.disabled) back.focus();
      }
      if (top && !top.contains(document.activeElement)) {
        var start = top.querySelector('[data-scroll]') || top.querySelector('button:not(:disabled)');
        if (start) start.focus({ preventScroll: true });
      }
    },

    dialogTrigger: function (el, trigger) {
      if (trigger === 'Open' && el.getAttribute('data-trigger') !== 'Open') {
        TobrelWidgets.focusBefore.push(el.contains(document.activeElement) ? null : document.activeElement);
      }
      TobrelWidgets.dialogsChanged = true;
    },

    onKey: function (event) {
      if (event.key !== 'Escape') return;
      var open = TobrelWidgets.openDialogs();
      var top = open[open.length - 1];
      var escape = top && top.querySelector('[data-escape]');
      if (escape && !escape.disabled) {
        event.preventDefault();
        escape.click();
      }
    },

    kind: function (el) {
      if (el.tagName === 'BUTTON') return 'button';
      if (el.tagName === 'SELECT') return 'dropdown';
      if (el.tagName === 'INPUT') return el.type === 'checkbox' ? 'toggle' : 'slider';
      return 'display';
    },

    // Control events, and the press and release of a control (a release may happen anywhere).
    bind: function (widget, el, kind) {
      if (kind === 'display') return;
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
      } else {
        el.addEventListener('change', function () {
          _tobrel_web_dropdown(widget, el.selectedIndex);
        });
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
      // Keys move a slider as a drag would: down while held, up when let go.
      if (kind === 'slider') {
        el.addEventListener('keydown', press);
        el.addEventListener('keyup', release);
      }
    },

    range: function (el) {
      var min = parseFloat(el.getAttribute('aria-valuemin')) || 0;
      var max = parseFloat(el.getAttribute('aria-valuemax')) || 0;
      var value = parseFloat(el.getAttribute('aria-valuenow')) || 0;
      var fraction = max > min ? (value - min) / (max - min) : 0;
      el.style.setProperty('--fraction', String(Math.min(1, Math.max(0, fraction))));
    },

    picture: function (el, name) {
      // A picture is an icon's name, never an address. The style sheet may follow it too.
      if (!/^[A-Za-z0-9_-]+$/.test(name)) return;
      el.setAttribute('data-picture', name);
      var img = el.tagName === 'IMG' ? el : el.querySelector('img');
      if (img) img.src = 'icons/' + name + '.svg';
    },

    write: function (widget, property, value) {
      var el = TobrelWidgets.elements[widget];
      if (!el) return;
      var kind = TobrelWidgets.kind(el);
      // A user moves a control's value: compare with what the control shows now.
      if (property === 'value' && kind !== 'display') {
        if (kind === 'toggle') el.checked = value;
        else if (kind === 'dropdown') el.selectedIndex = value;
        else if (parseFloat(el.value) !== value) el.value = String(value);
        return;
      }
      var shown = TobrelWidgets.shown[widget];
      if (property !== 'trigger' && shown[property] === value) return;
      shown[property] = value;
      switch (property) {
        case 'shown':
          el.hidden = !value;
          break;
        case 'accessibleName':
          el.setAttribute('aria-label', value);
          break;
        case 'text':
          el.textContent = value;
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
          if (kind === 'display') {
            el.toggleAttribute('data-noninteractable', !value);
            // A group that hides its controls takes them out of the keyboard's and the reader's way.
            if (el.hasAttribute('data-inert-when-off')) el.inert = !value;
          } else {
            el.disabled = !value;
          }
          break;
        case 'blocksTouches':
          el.toggleAttribute('data-passthrough', !value);
          break;
        case 'min':
        case 'max':
          if (kind === 'slider') {
            el[property] = String(value);
          } else {
            el.setAttribute(property === 'min' ? 'aria-valuemin' : 'aria-valuemax', String(value));
            TobrelWidgets.range(el);
          }
          break;
        case 'value':
          el.setAttribute('aria-valuenow', String(value));
          TobrelWidgets.range(el);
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
          if (el.classList.contains('panel')) TobrelWidgets.dialogTrigger(el, value);
          el.setAttribute('data-trigger', value);
          break;
        case 'contentX':
          break;
        case 'contentY':
          if (el.hasAttribute('data-scroll')) TobrelWidgets.scrollTo(el, value);
          break;
        default:
          // Positions, scales, scroll and layout offsets: custom properties for the style sheet.
          el.style.setProperty('--' + property, String(value));
      }
    },
  },

  tobrel_js_widget_register__deps: ['$TobrelWidgets'],
  tobrel_js_widget_register: function (widget, name) {
    var el = document.querySelector('[data-widget="' + CSS.escape(UTF8ToString(name)) + '"]');
    TobrelWidgets.elements[widget] = el;
    TobrelWidgets.shown[widget] = {};
    if (!el) return;
    TobrelWidgets.bind(widget, el, TobrelWidgets.kind(el));
    if (el.hasAttribute('data-scroll')) TobrelWidgets.observeScroll(widget, el);
    if (el.classList.contains('panel') && !TobrelWidgets.keysBound) {
      document.addEventListener('keydown', TobrelWidgets.onKey);
      TobrelWidgets.keysBound = true;
    }
  },

  tobrel_js_widget_bool__deps: ['$TobrelWidgets'],
  tobrel_js_widget_bool: function (widget, property, propertyLength, value) {
    TobrelWidgets.queue.push(widget, UTF8ToString(property, propertyLength), value !== 0);
  },

  tobrel_js_widget_number__deps: ['$TobrelWidgets'],
  tobrel_js_widget_number: function (widget, property, propertyLength, value) {
    TobrelWidgets.queue.push(widget, UTF8ToString(property, propertyLength), value);
  },

  tobrel_js_widget_text__deps: ['$TobrelWidgets'],
  tobrel_js_widget_text: function (widget, property, propertyLength, text, textLength) {
    TobrelWidgets.queue.push(widget, UTF8ToString(property, propertyLength), UTF8ToString(text, textLength));
  },

  tobrel_js_widget_color__deps: ['$TobrelWidgets'],
  tobrel_js_widget_color: function (widget, property, propertyLength, r, g, b, a) {
    function channel(v) {
      return Math.round(Math.min(1, Math.max(0, v)) * 255);
    }
    var css = 'rgb(' + channel(r) + ' ' + channel(g) + ' ' + channel(b) + ' / ' + Math.min(1, Math.max(0, a)) + ')';
    TobrelWidgets.queue.push(widget, UTF8ToString(property, propertyLength), css);
  },

  // A list is queued as its texts joined by line breaks (an option holds no line break).
  tobrel_js_widget_text_list__deps: ['$TobrelWidgets'],
  tobrel_js_widget_text_list: function (widget, property, propertyLength, texts, count) {
    var list = [];
    for (var i = 0; i < count; i++) list.push(UTF8ToString(HEAPU32[(texts >> 2) + i]));
    TobrelWidgets.queue.push(widget, UTF8ToString(property, propertyLength), list.join('\n'));
  },

  tobrel_js_widget_trigger__deps: ['$TobrelWidgets'],
  tobrel_js_widget_trigger: function (widget, trigger, triggerLength) {
    TobrelWidgets.queue.push(widget, 'trigger', UTF8ToString(trigger, triggerLength));
  },

  tobrel_js_widgets_apply__deps: ['$TobrelWidgets'],
  tobrel_js_widgets_apply: function () {
    var queue = TobrelWidgets.queue;
    TobrelWidgets.queue = [];
    for (var i = 0; i < queue.length; i += 3) TobrelWidgets.write(queue[i], queue[i + 1], queue[i + 2]);
    if (TobrelWidgets.dialogsChanged) {
      TobrelWidgets.dialogsChanged = false;
      TobrelWidgets.updateDialogs();
    }
  },
});
