// Grows and shrinks the circle along a half-cosine over an 11 s cycle, one step per frame.
const circle = document.getElementById('circle');
const CYCLE_MS = 11000;

function frame(now) {
  const position = (now % CYCLE_MS) / CYCLE_MS;
  const size = 1 + 3.5 * (1 - Math.cos(2 * Math.PI * position)) / 2;
  circle.style.transform = `scale(${size})`;
  requestAnimationFrame(frame);
}
requestAnimationFrame(frame);
