import { useEffect, useState, type CSSProperties } from 'react';
import { cn } from '@/shell/ui';
import { loadPhotoForDisplay, releaseDisplayAddress } from './photoStore';

export const PLACEHOLDER_IMAGE = '/placeholder.svg';

export interface PhotoThumbnailProps {
  /** A photo reference: "haccp_photos/<name>" or an inline image address. */
  photoPath: string;
  alt: string;
  className?: string;
  style?: CSSProperties;
  /** Opens the enlarged view where the hosting view offers one. */
  onClick?: () => void;
}

/**
 * Shows a stored photo, the placeholder until it is loaded or when it cannot
 * be. The in-memory address it made is released when the reference changes or
 * the thumbnail goes away; an answer arriving after that is dropped.
 */
export function PhotoThumbnail({ photoPath, alt, className, style, onClick }: PhotoThumbnailProps) {
  const [loaded, setLoaded] = useState<{ reference: string; address: string } | null>(null);

  useEffect(() => {
    let current = true;
    let address = '';
    void loadPhotoForDisplay(photoPath).then((answer) => {
      if (!current) {
        releaseDisplayAddress(photoPath, answer);
        return;
      }
      address = answer;
      setLoaded({ reference: photoPath, address: answer });
    });
    return () => {
      current = false;
      releaseDisplayAddress(photoPath, address);
    };
  }, [photoPath]);

  const address = loaded?.reference === photoPath && loaded.address ? loaded.address : '';
  const image = (
    <img
      src={address || PLACEHOLDER_IMAGE}
      alt={alt}
      style={style}
      data-loaded={address ? 'true' : 'false'}
      className={cn('rounded-md border border-slate-200 bg-slate-50 object-cover', className)}
    />
  );
  if (!onClick) return image;
  return (
    <button
      type="button"
      onClick={onClick}
      className="cursor-zoom-in rounded-md focus-visible:ring-2 focus-visible:ring-blue-500 focus-visible:outline-none"
      aria-label={`Agrandir ${alt}`}
    >
      {image}
    </button>
  );
}
