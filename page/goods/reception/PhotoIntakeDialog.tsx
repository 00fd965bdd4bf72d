import { Dialog } from '@/shell/ui';
import { toast } from '@/shell/toast';
import { CameraCapture, shrinkImage, storePhotoFile } from '@/oversight/photos';
import { photoAddedDescription } from './receptionRules';

/** Box and JPEG quality a photo is shrunk to: a label's text must stay legible. */
const LABEL_PHOTO = { size: 1200, quality: 0.75 };
const STANDARD_PHOTO = { size: 800, quality: 0.6 };

/** A delivered picture shrunk for its mode and stored; the shrunk image itself when storing throws. */
export async function intakePhoto(picture: string, labelMode: boolean): Promise<string> {
  const { size, quality } = labelMode ? LABEL_PHOTO : STANDARD_PHOTO;
  const shrunk = await shrinkImage(picture, size, size, quality);
  try {
    return await storePhotoFile(shrunk, 'jpeg');
  } catch (error) {
    console.error('GoodsReception', 'the photo could not be stored', error);
    return shrunk;
  }
}

interface PhotoIntakeDialogProps {
  /** The product receiving the photo; null while the dialog is closed. */
  productName: string | null;
  labelMode: boolean;
  /** Number of photos the product has before this one. */
  photoCount: number;
  onStored: (reference: string) => void;
  onClose: () => void;
}

/** The camera dialog of a reception product: the photo is shrunk, stored and announced. */
export function PhotoIntakeDialog({
  productName,
  labelMode,
  photoCount,
  onStored,
  onClose,
}: PhotoIntakeDialogProps) {
  const name = productName ?? '';
  const handlePhoto = async (picture: string) => {
    const reference = await intakePhoto(picture, labelMode);
    onStored(reference);
    onClose();
    toast({
      title: 'Photo ajoutée',
      description: photoAddedDescription(name, labelMode, reference, photoCount + 1),
    });
  };
  return (
    <Dialog
      open={productName !== null}
      onOpenChange={(open) => !open && onClose()}
      title={`Prendre une photo - ${name}`}
      description="Prenez une photo du produit pour enregistrer la réception."
    >
      {productName !== null && (
        <CameraCapture onPhotoTaken={(picture) => void handlePhoto(picture)} onCancel={onClose} />
      )}
    </Dialog>
  );
}
