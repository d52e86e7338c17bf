// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Added to the home page of the disk audit's course: the page uses every
// storage a page can reach (local and session storage, IndexedDB, a cookie,
// the cache and a service worker where the page's address allows them), then
// shows a mark at its top left: yellow while it works, then green when the
// local storage and IndexedDB took the data, red otherwise. None of it may
// reach the disk outside the temporary folder.
const mark = document.createElement('div');
mark.style.cssText = 'position:fixed;left:0;top:0;width:24px;height:24px;' +
  'z-index:2147483647;background:#ffff00';
document.body.appendChild(mark);
// A step that never ends counts as failed after 5 s.
const within = (promise) => Promise.race([promise,
  new Promise((resolve, reject) => setTimeout(() => reject(new Error('timeout')), 5000))]);
(async () => {
  const done = [];
  try {
    localStorage.setItem('vellacor', 'x'.repeat(10000));
    sessionStorage.setItem('vellacor', '1');
    done.push('local');
  } catch (e) {}
  try {
    await within(new Promise((resolve, reject) => {
      const open = indexedDB.open('vellacor', 1);
      open.onupgradeneeded = () => open.result.createObjectStore('notes');
      open.onerror = () => reject(open.error);
      open.onsuccess = () => {
        const tx = open.result.transaction('notes', 'readwrite');
        tx.objectStore('notes').put('y'.repeat(100000), 'note');
        tx.oncomplete = resolve;
        tx.onerror = () => reject(tx.error);
      };
    }));
    done.push('indexeddb');
  } catch (e) {}
  try {
    document.cookie = 'vellacor=1; max-age=3600';
  } catch (e) {}
  try {
    if (self.caches) await within((async () =>
      (await caches.open('vellacor')).put('/note', new Response('z')))());
  } catch (e) {}
  try {
    if (navigator.serviceWorker) await within(navigator.serviceWorker.register('storage_page.js'));
  } catch (e) {}
  const stored = done.includes('local') && done.includes('indexeddb');
  mark.style.background = stored ? '#00ff00' : '#ff0000';
})();
