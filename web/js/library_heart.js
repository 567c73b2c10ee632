// The heart-rate strap of the web host, through Web Bluetooth: the Heart Rate service and
// its measurement characteristic. Each notification's bytes go to the core unchanged (the
// core decodes them); the connection's changes go as events: 0 connected, 1 lost, 2 failed.
// The strap chosen last is kept, so that a lost one is connected again without asking.
mergeInto(LibraryManager.library, {
  $TobrelHeart: {
    device: null,
    characteristic: null,
    leaving: false, // a disconnection the core asked for is no loss

    event: function (kind) {
      _tobrel_web_heart_event(kind);
    },

    onValue: function (event) {
      var view = event.target.value;
      var length = Math.min(view.byteLength, 512);
      var bytes = new Uint8Array(view.buffer, view.byteOffset, length);
      HEAPU8.set(bytes, _tobrel_web_heart_buffer());
      _tobrel_web_heart_measurement(length);
    },

    onDisconnected: function () {
      TobrelHeart.characteristic = null;
      if (TobrelHeart.leaving) return;
      TobrelHeart.event(1);
    },

    // Connects the known device and starts its notifications.
    start: function () {
      var device = TobrelHeart.device;
      TobrelHeart.leaving = false;
      return device.gatt
        .connect()
        .then(function (server) {
          return server.getPrimaryService('heart_rate');
        })
        .then(function (service) {
          return service.getCharacteristic('heart_rate_measurement');
        })
        .then(function (characteristic) {
          TobrelHeart.characteristic = characteristic;
          characteristic.addEventListener('characteristicvaluechanged', TobrelHeart.onValue);
          return characteristic.startNotifications();
        })
        .then(function () {
          TobrelHeart.event(0);
        });
    },

    fail: function (error) {
      console.warn('Heart-rate strap: ' + (error && error.message ? error.message : error));
      TobrelHeart.event(2);
    },
  },

  tobrel_js_heart_available: function () {
    return navigator.bluetooth && typeof navigator.bluetooth.requestDevice === 'function' ? 1 : 0;
  },

  tobrel_js_heart_connect__deps: ['$TobrelHeart'],
  tobrel_js_heart_connect: function () {
    navigator.bluetooth
      .requestDevice({ filters: [{ services: ['heart_rate'] }] })
      .then(function (device) {
        if (TobrelHeart.device !== device) {
          if (TobrelHeart.device) TobrelHeart.device.removeEventListener('gattserverdisconnected', TobrelHeart.onDisconnected);
          device.addEventListener('gattserverdisconnected', TobrelHeart.onDisconnected);
          TobrelHeart.device = device;
        }
        return TobrelHeart.start();
      })
      .catch(TobrelHeart.fail);
  },

  tobrel_js_heart_reconnect__deps: ['$TobrelHeart'],
  tobrel_js_heart_reconnect: function () {
    if (!TobrelHeart.device) {
      TobrelHeart.event(2);
      return;
    }
    TobrelHeart.start().catch(TobrelHeart.fail);
  },

  tobrel_js_heart_disconnect__deps: ['$TobrelHeart'],
  tobrel_js_heart_disconnect: function () {
    TobrelHeart.leaving = true;
    if (TobrelHeart.device && TobrelHeart.device.gatt.connected) TobrelHeart.device.gatt.disconnect();
  },
});
