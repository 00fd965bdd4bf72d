// The page is a secure context with WebCrypto, and the app's own page gets the
// camera (WebKit's simulated one here) without the user being asked.
const found = {
  secure: window.isSecureContext,
  crypto: typeof crypto.subtle?.digest,
};
try {
  const stream = await navigator.mediaDevices.getUserMedia({ video: true });
  found.videoTracks = stream.getVideoTracks().length;
  stream.getTracks().forEach((track) => track.stop());
} catch (error) {
  found.camera = `${error.name}: ${error.message}`;
}
return found.secure && found.crypto === 'function' && found.videoTracks === 1 ? 'ok' : found;
