// The one photo store of the page: views import everything photo-related from here.
export {
  deleteAllPhotos,
  getAllPhotoFiles,
  PHOTO_FOLDER,
  readPhotoFile,
  writePhotoFile,
} from '@/storage/photoFiles';
export {
  isInlinePhoto,
  loadPhotoForDisplay,
  newPhotoFileName,
  photoFileNameOf,
  releaseDisplayAddress,
  storePhotoFile,
} from './photoStore';
export { fitCapturedImage, fitWithin, shrinkImage } from './imageFitting';
export { CameraCapture, type CameraCaptureProps } from './CameraCapture';
export { PhotoThumbnail, PLACEHOLDER_IMAGE, type PhotoThumbnailProps } from './PhotoThumbnail';
export { EnlargedPhoto, useEnlargedPhoto } from './EnlargedPhoto';
