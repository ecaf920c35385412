// Fetches one file at a time for the page while the page's own thread waits for
// it: the game reads its files synchronously, and a synchronous request from the
// page would bypass the service worker (and so fail offline); this worker's
// fetch goes through it. The page hands over a shared buffer once:
// state[0] turns non-zero when an answer is in (1 done, -1 failed), state[1] is
// its length, the bytes follow in `data`.
'use strict';
let state = null, data = null;
onmessage = async event => {
  if (event.data.buffer) {
    state = new Int32Array(event.data.buffer, 0, 2);
    data = new Uint8Array(event.data.buffer, 8);
    postMessage('ready');
    return;
  }
  let result = -1;
  try {
    const response = await fetch(event.data);
    if (response.ok) {
      const bytes = new Uint8Array(await response.arrayBuffer());
      if (bytes.length <= data.length) {
        data.set(bytes);
        state[1] = bytes.length;
        result = 1;
      }
    }
  } catch (e) {
    // offline and never kept: the read fails
  }
  Atomics.store(state, 0, result);
};
