// The page's offline copy. Installing keeps every file of this build in a cache of its own, each
// checked against the size and digest the build wrote here, so a server caught half-way through an
// update (or a file that fails to arrive) fails the install and the build already kept stays in
// charge. Once a build is kept whole it takes over and the caches of earlier builds are removed.
// The page's files are then served from the cache, offline too; anything else goes to the network.
const kVersion = '@VERSION@';
const kCache = 'tundrel-' + kVersion;
const kFiles = @FILES@;
// Files the page fetches only when asked (the share picture), kept once the build is installed.
const kLater = @LATER@;

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), (byte) => byte.toString(16).padStart(2, '0')).join('');
}

async function keep(cache, file) {
  const response = await fetch(new Request(file.name, { cache: 'no-cache' }));
  if (!response.ok) throw new Error(`${file.name}: HTTP ${response.status}`);
  const bytes = await response.clone().arrayBuffer();
  if (bytes.byteLength !== file.bytes || hex(await crypto.subtle.digest('SHA-256', bytes)) !== file.sha256) {
    throw new Error(`${file.name} is not the one of build ${kVersion}`);
  }
  await cache.put(file.name, response);
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(kCache);
    try {
      await Promise.all(kFiles.map((file) => keep(cache, file)));
    } catch (error) {
      await caches.delete(kCache);
      throw error;
    }
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith('tundrel-') && name !== kCache) await caches.delete(name);
    }
    await self.clients.claim();
    const cache = await caches.open(kCache);
    for (const file of kLater) {
      if (await cache.match(file.name)) continue;
      // Offline, the page shares without the picture until a later visit keeps it.
      await keep(cache, file).catch((error) => console.warn(`Not kept for offline use: ${error}`));
    }
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    // The page is one file whatever its address asks of the game (a seed, a script).
    const navigation = request.mode === 'navigate';
    const key = navigation ? 'index.html' : request;
    const cache = await caches.open(kCache);
    const kept = await cache.match(key, { ignoreSearch: navigation });
    if (kept) return kept;
    try {
      return await fetch(request);
    } catch (error) {
      const any = await caches.match(key, { ignoreSearch: true });
      if (any) return any;
      throw error;
    }
  })());
});
