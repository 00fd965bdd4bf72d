// The page is a secure context with the camera API and WebCrypto.
const found = {
  secure: window.isSecureContext,
  getUserMedia: typeof navigator.mediaDevices?.getUserMedia,
  crypto: typeof crypto.subtle?.digest,
};
return found.secure && found.getUserMedia === 'function' && found.crypto === 'function' ? 'ok' : found;
