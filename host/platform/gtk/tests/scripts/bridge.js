// Bridge calls as the page makes them. Returns "ok" or the list of failures.
const host = window.__OSTREL_HOST__;
const failures = [];
const rejection = async (call) => {
  try {
    await call();
    return null;
  } catch (error) {
    return String(error);
  }
};
const sameBytes = (a, b) => Array.isArray(a) && a.length === b.length && a.every((byte, i) => byte === b[i]);

const refused = await rejection(() => host.invoke('plugin:sql|load', { db: 'sqlite:haccp.db' }));
if (refused !== 'Command plugin:sql|load not allowed by ACL') failures.push(`sql load: ${refused}`);

// The window offers desktop notifications (serve mode does not).
const notification = host.notification;
if (!notification) failures.push('no notification service');
else {
  if ((await notification.isPermissionGranted()) !== true) failures.push('notification permission');
  if ((await notification.requestPermission()) !== 'granted') failures.push('notification request');
  const sent = await rejection(() => host.invoke('plugin:notification|notify', { title: 'Essai', body: 'Corps' }));
  if (sent !== null && !sent.startsWith('notification service unavailable')) failures.push(`notify: ${sent}`);
}

const dataDir = await host.invoke('plugin:path|resolve_directory', { directory: 14 });
const photos = await host.invoke('plugin:path|join', { paths: [dataDir, 'haccp_photos'] });
const photo = await host.invoke('plugin:path|join', { paths: [photos, 'photo-500k.jpg'] });
await host.invoke('create_dir_all', { path: photos });

// Every byte value, 500 KB: the size of a photo.
const bytes = Array.from({ length: 500 * 1024 }, (_, i) => (i * 31 + (i >> 8)) % 256);
if ((await host.invoke('write_binary_file', { path: photo, contents: bytes })) !== null) failures.push('write result');
if (!sameBytes(await host.invoke('read_binary_file', { path: photo }), bytes)) failures.push('500 KB round trip');

// Small and empty files, below the size where bytes travel as text.
const small = await host.invoke('plugin:path|join', { paths: [photos, 'small.jpg'] });
for (const contents of [[0, 255, 128, 10], []]) {
  await host.invoke('write_binary_file', { path: small, contents });
  const back = await host.invoke('read_binary_file', { path: small });
  if (!sameBytes(back, contents)) failures.push(`round trip of ${contents.length} bytes: ${JSON.stringify(back)}`);
}

// A value that is not a byte is the host's argument error, whatever the size.
for (const length of [4, 5000]) {
  const contents = Array.from({ length }, () => 7);
  contents[length - 1] = 256;
  const error = await rejection(() => host.invoke('write_binary_file', { path: small, contents }));
  if (!error?.startsWith('invalid args')) failures.push(`byte 256 in ${length}: ${error}`);
}

// Outside the photo folder: refused, nothing written.
const outside = await host.invoke('plugin:path|join', { paths: [dataDir, 'outside.bin'] });
for (const path of [outside, `${photos}/../outside.bin`]) {
  const error = await rejection(() => host.invoke('write_binary_file', { path, contents: [1, 2, 3] }));
  if (error === null) failures.push(`write outside the photo folder accepted: ${path}`);
}
if ((await rejection(() => host.invoke('read_binary_file', { path: '/etc/hostname' }))) === null) {
  failures.push('read of /etc/hostname accepted');
}
return failures.length ? failures : 'ok';
