// Shrinking and re-encoding pictures on a canvas. The size arithmetic and the
// quality loop are plain functions so they can be checked without a canvas.

/** Width and height scaled to fit the box, never enlarged, rounded to whole pixels. */
export function fitWithin(
  width: number,
  height: number,
  maxWidth: number,
  maxHeight: number,
): { width: number; height: number } {
  const scale = Math.min(maxWidth / width, maxHeight / height, 1);
  return { width: Math.round(width * scale), height: Math.round(height * scale) };
}

/** A captured picture is at most this wide when it leaves the camera dialog. */
export const CAPTURE_MAX_WIDTH = 1920;
/** Estimated decoded size a captured picture should stay under. */
export const CAPTURE_BYTE_BUDGET = 500_000;
/** Qualities in hundredths, so the steps are exact and the loop really reaches 60. */
const CAPTURE_START_QUALITY = 90;
const CAPTURE_LOWEST_QUALITY = 60;
const CAPTURE_QUALITY_STEP = 5;

/** Size of a captured picture: 1920 wide at most, height in proportion. */
export function captureSize(width: number, height: number): { width: number; height: number } {
  if (width <= CAPTURE_MAX_WIDTH) return { width, height };
  return { width: CAPTURE_MAX_WIDTH, height: Math.round((height * CAPTURE_MAX_WIDTH) / width) };
}

/**
 * Encodes at 0.9, then lowers the quality by 0.05 while three quarters of the
 * address's length (its decoded size) exceeds the budget, down to 0.6 at the
 * lowest; the last encoding is kept even when still larger.
 */
export function encodeWithinBudget(encode: (quality: number) => string): string {
  let hundredths = CAPTURE_START_QUALITY;
  let address = encode(hundredths / 100);
  while (address.length * 0.75 > CAPTURE_BYTE_BUDGET && hundredths > CAPTURE_LOWEST_QUALITY) {
    hundredths -= CAPTURE_QUALITY_STEP;
    address = encode(hundredths / 100);
  }
  return address;
}

export function loadImage(src: string): Promise<HTMLImageElement> {
  return new Promise((resolve, reject) => {
    const image = new Image();
    image.onload = () => resolve(image);
    image.onerror = () => reject(new Error("L'image n'a pas pu être lue"));
    image.src = src;
  });
}

/** A canvas of the given size with the image drawn on it, or null without a drawing surface. */
function drawOnCanvas(
  image: CanvasImageSource,
  width: number,
  height: number,
): HTMLCanvasElement | null {
  const canvas = document.createElement('canvas');
  canvas.width = width;
  canvas.height = height;
  const context = canvas.getContext('2d');
  if (!context) return null;
  context.imageSmoothingEnabled = true;
  context.imageSmoothingQuality = 'high';
  context.drawImage(image, 0, 0, width, height);
  return canvas;
}

/**
 * The image fitted into the box and encoded as JPEG at `quality`; the input
 * unchanged when it cannot be loaded or drawn.
 */
export async function shrinkImage(
  src: string,
  maxWidth = 1280,
  maxHeight = 1280,
  quality = 0.7,
): Promise<string> {
  try {
    const image = await loadImage(src);
    const size = fitWithin(image.naturalWidth, image.naturalHeight, maxWidth, maxHeight);
    const canvas = drawOnCanvas(image, size.width, size.height);
    return canvas ? canvas.toDataURL('image/jpeg', quality) : src;
  } catch (error) {
    console.warn('PhotoStore: the image could not be shrunk', error);
    return src;
  }
}

/** A captured frame or chosen file made ready for the caller: 1920 wide at most, about 500 kB. */
export async function fitCapturedImage(src: string): Promise<string> {
  const image = await loadImage(src);
  const size = captureSize(image.naturalWidth, image.naturalHeight);
  const canvas = drawOnCanvas(image, size.width, size.height);
  if (!canvas) return src;
  return encodeWithinBudget((quality) => canvas.toDataURL('image/jpeg', quality));
}

/** The current frame of a live video at its own resolution, as a JPEG at 0.9. */
export function captureFrame(video: HTMLVideoElement): string | null {
  const canvas = drawOnCanvas(video, video.videoWidth, video.videoHeight);
  return canvas ? canvas.toDataURL('image/jpeg', 0.9) : null;
}
