import { useCallback, useEffect, useRef, useState } from 'react';
import { createPortal } from 'react-dom';
import { X } from 'lucide-react';
import { loadPhotoForDisplay, releaseDisplayAddress } from './photoStore';

interface Enlarged {
  reference: string;
  address: string;
}

/**
 * The one enlarged photo of a view: `open(reference)` loads it and shows it
 * when it gives an address; closing releases the in-memory address.
 */
export function useEnlargedPhoto() {
  const [enlarged, setEnlarged] = useState<Enlarged | null>(null);
  const shown = useRef<Enlarged | null>(null);

  const close = useCallback(() => {
    if (shown.current) releaseDisplayAddress(shown.current.reference, shown.current.address);
    shown.current = null;
    setEnlarged(null);
  }, []);

  const open = useCallback(
    async (reference: string) => {
      const address = await loadPhotoForDisplay(reference);
      if (!address) return;
      close();
      shown.current = { reference, address };
      setEnlarged(shown.current);
    },
    [close],
  );

  useEffect(() => close, [close]);

  return { address: enlarged?.address ?? null, open, close };
}

/** Full-window dark overlay with the photo as large as fits; a click outside the image closes it. */
export function EnlargedPhoto({ address, onClose }: { address: string; onClose: () => void }) {
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape') onClose();
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [onClose]);

  return createPortal(
    <div
      role="dialog"
      aria-modal="true"
      aria-label="Vue agrandie"
      data-testid="enlarged-photo"
      className="fixed inset-0 z-[60] flex flex-col items-center justify-center gap-3 bg-black/90 p-4"
      onClick={onClose}
    >
      <button
        type="button"
        aria-label="Fermer"
        className="absolute top-3 right-3 flex size-12 cursor-pointer items-center justify-center rounded-full bg-white/15 text-white hover:bg-white/30"
        onClick={onClose}
      >
        <X className="size-7" aria-hidden="true" />
      </button>
      <img
        src={address}
        alt="Vue agrandie"
        className="max-h-[90vh] max-w-[90vw] object-contain"
        onClick={(event) => event.stopPropagation()}
      />
      <p className="text-center text-sm text-white/80">
        Cliquez pour fermer • Zoomez pour lire les détails
      </p>
    </div>,
    document.body,
  );
}
