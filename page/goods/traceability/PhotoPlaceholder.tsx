import { useState } from 'react';
import { ImageIcon, X } from 'lucide-react';

/**
 * Reception photos until the shared photo thumbnail is available here: inline
 * images show as they are, stored files by their name. A click enlarges.
 */
export function ReceptionPhotos({ photos }: { photos: readonly string[] }) {
  const [enlarged, setEnlarged] = useState<string | null>(null);
  return (
    <div>
      <p className="mb-2 text-sm font-medium text-slate-700">
        Photos de réception ({photos.length})
      </p>
      <ul className="flex flex-wrap gap-2">
        {photos.map((photo, index) => (
          <li key={`${index}-${photo.slice(0, 40)}`}>
            <button
              type="button"
              className="flex size-20 cursor-pointer items-center justify-center overflow-hidden rounded border border-slate-200 bg-slate-100"
              aria-label={`Photo ${index + 1}`}
              onClick={() => setEnlarged(photo)}
            >
              {photo.startsWith('data:image/') ? (
                <img src={photo} alt={`Photo ${index + 1}`} className="size-full object-cover" />
              ) : (
                <ImageIcon className="size-8 text-slate-400" aria-hidden="true" />
              )}
            </button>
          </li>
        ))}
      </ul>
      {enlarged && (
        <div
          className="fixed inset-0 z-50 flex items-center justify-center bg-black/80 p-4"
          onClick={() => setEnlarged(null)}
        >
          {enlarged.startsWith('data:image/') ? (
            <img
              src={enlarged}
              alt="Vue agrandie"
              className="max-h-full max-w-full"
              onClick={(event) => event.stopPropagation()}
            />
          ) : (
            <p
              className="rounded bg-white p-4 text-sm"
              onClick={(event) => event.stopPropagation()}
            >
              {enlarged}
            </p>
          )}
          <button
            type="button"
            className="absolute top-4 right-4 cursor-pointer rounded-full bg-white p-2"
            aria-label="Fermer"
            onClick={() => setEnlarged(null)}
          >
            <X className="size-5" aria-hidden="true" />
          </button>
        </div>
      )}
    </div>
  );
}
