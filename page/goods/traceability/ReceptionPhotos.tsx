import { EnlargedPhoto, PhotoThumbnail, useEnlargedPhoto } from '@/oversight/photos';

/** The reception line's photos; a click shows one enlarged. */
export function ReceptionPhotos({ photos }: { photos: readonly string[] }) {
  const enlarged = useEnlargedPhoto();
  return (
    <div>
      <p className="mb-2 text-sm font-medium text-slate-700">
        Photos de réception ({photos.length})
      </p>
      <ul className="flex flex-wrap gap-2">
        {photos.map((photo, index) => (
          <li key={`${index}-${photo.slice(0, 40)}`}>
            <PhotoThumbnail
              photoPath={photo}
              alt={`Photo ${index + 1}`}
              className="size-20 cursor-pointer rounded border border-slate-200 object-cover"
              onClick={() => void enlarged.open(photo)}
            />
          </li>
        ))}
      </ul>
      {enlarged.address && <EnlargedPhoto address={enlarged.address} onClose={enlarged.close} />}
    </div>
  );
}
