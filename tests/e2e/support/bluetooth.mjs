// A test double of Web Bluetooth's navigator.bluetooth with one heart-rate strap, put into
// the page before the app (an init script). The strap's notifications carry the real bytes of
// the Heart Rate Measurement characteristic; the test drives it through window.testStrap:
// notify(bytes), drop() (the strap goes out of reach), refuse(n) (the next n connections
// fail), and reads what the page asked of it (requests, connections).
export function installStrap() {
  const strap = {
    requests: 0, // requestDevice calls
    connections: 0, // gatt.connect calls
    refusals: 0,
    connected: false,
    characteristic: null,
    device: null,
    // A notification with the measurement's bytes: flags with RR intervals present, an 8-bit
    // rate, then each interval in 1/1024 s, little-endian.
    notifyBeats(rate, rrMilliseconds) {
      return strap.notify(measurementBytes(rate, rrMilliseconds));
    },
    // A notification of the measurement characteristic with these bytes.
    notify(bytes) {
      const c = strap.characteristic;
      if (!strap.connected || !c || !c.notifying) return false;
      c.value = new DataView(new Uint8Array(bytes).buffer);
      c.dispatchEvent(new Event('characteristicvaluechanged'));
      return true;
    },
    drop() {
      strap.connected = false;
      strap.device.dispatchEvent(new Event('gattserverdisconnected'));
    },
    refuse(count) {
      strap.refusals = count;
    },
    // A heart on the strap from now on, notified once a second with the beats since the last
    // notification: its rate swings with the rhythm the app shows (its centre value), widest at
    // `resonance` breaths per minute, with a little seeded noise.
    startHeart({ resonance = 5, seed = 7 } = {}) {
      let random = seed;
      const noise = () => {
        random = (random * 1103515245 + 12345) % 2147483648;
        return random / 2147483648 - 0.5;
      };
      let phase = 0;
      let lastBeat = performance.now();
      let nextBeat = lastBeat + 900;
      let last = lastBeat;
      setInterval(() => {
        const now = performance.now();
        const shown = parseFloat(document.querySelector('[data-widget="centerText"]')?.textContent ?? '');
        const rhythm = Number.isFinite(shown) ? shown : 0;
        const d = (rhythm - resonance) / 0.6;
        const amplitude = 2 + 5 * Math.exp(-d * d);
        const rr = [];
        while (nextBeat <= now) {
          phase += (2 * Math.PI * rhythm * (nextBeat - last)) / 60000;
          last = nextBeat;
          rr.push(nextBeat - lastBeat);
          lastBeat = nextBeat;
          const rate = 65 + amplitude * Math.sin(phase) + 2 * noise();
          nextBeat += 60000 / rate;
        }
        if (rr.length > 0) strap.notify(measurementBytes(60000 / rr[rr.length - 1], rr));
      }, 1000);
    },
  };
  function measurementBytes(rate, rrMilliseconds) {
    const bytes = [0x10, Math.round(rate)];
    for (const rr of rrMilliseconds) {
      const units = Math.round((rr * 1024) / 1000);
      bytes.push(units & 0xff, units >> 8);
    }
    return bytes;
  }
  const characteristic = Object.assign(new EventTarget(), {
    uuid: '00002a37-0000-1000-8000-00805f9b34fb',
    notifying: false,
    value: null,
    startNotifications() {
      characteristic.notifying = true;
      return Promise.resolve(characteristic);
    },
  });
  const service = {
    getCharacteristic(name) {
      return name === 'heart_rate_measurement'
        ? Promise.resolve(characteristic)
        : Promise.reject(new DOMException('no such characteristic', 'NotFoundError'));
    },
  };
  const device = Object.assign(new EventTarget(), { name: 'Test strap', id: 'strap-1' });
  device.gatt = {
    get connected() {
      return strap.connected;
    },
    connect() {
      strap.connections++;
      if (strap.refusals > 0) {
        strap.refusals--;
        return Promise.reject(new DOMException('out of range', 'NetworkError'));
      }
      strap.connected = true;
      return Promise.resolve({
        getPrimaryService: (name) =>
          name === 'heart_rate'
            ? Promise.resolve(service)
            : Promise.reject(new DOMException('no such service', 'NotFoundError')),
      });
    },
    disconnect() {
      if (!strap.connected) return;
      strap.connected = false;
      device.dispatchEvent(new Event('gattserverdisconnected'));
    },
  };
  strap.characteristic = characteristic;
  strap.device = device;
  Object.defineProperty(Navigator.prototype, 'bluetooth', {
    configurable: true,
    get() {
      return {
        requestDevice(options) {
          strap.requests++;
          const wanted = options?.filters?.some((f) => f.services?.includes('heart_rate'));
          return wanted
            ? Promise.resolve(device)
            : Promise.reject(new DOMException('no device', 'NotFoundError'));
        },
      };
    },
  });
  window.testStrap = strap;
}

// A browser without Web Bluetooth.
export function removeBluetooth() {
  Object.defineProperty(Navigator.prototype, 'bluetooth', { configurable: true, get: () => undefined });
}

