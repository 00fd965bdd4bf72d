// Native message boxes and the print dialog: the test answers them with the
// keyboard; each answer is recorded as a folder so the test can read it from the disk.
const host = window.__OSTREL_HOST__;
const dataDir = await host.invoke('plugin:path|resolve_directory', { directory: 14 });
const photos = await host.invoke('plugin:path|join', { paths: [dataDir, 'haccp_photos'] });
await host.invoke('create_dir_all', { path: photos });
const record = (name) => host.invoke('create_dir_all', { path: `${photos}/${name}` });
setTimeout(async () => {
  alert('Numéro de BL copié dans le presse-papiers ! %s %n');
  await record('alert-closed');
  await record(`confirm-${confirm('Êtes-vous sûr de vouloir supprimer cet enregistrement ?')}`);
  await record(`confirm-again-${confirm('Supprimer aussi les photos ?')}`);
  // Printing a label from a hidden frame, as the page does: the print dialog opens.
  const frame = document.createElement('iframe');
  frame.style.cssText = 'position:absolute;left:-10000px;top:-10000px';
  document.body.appendChild(frame);
  frame.contentDocument.write('<!doctype html><title>Label</title><p>Étiquette</p>');
  frame.contentDocument.close();
  frame.contentWindow.focus();
  frame.contentWindow.print();
  frame.remove();
  await record('print-closed');
  // From here on, closing the window asks first (once the user has used the page).
  window.addEventListener('beforeunload', (event) => event.preventDefault());
  let clicks = 0;
  document.addEventListener('click', () => record(`clicked-${++clicks}`));
  await record('leave-guard');
}, 100);
return 'ok';
