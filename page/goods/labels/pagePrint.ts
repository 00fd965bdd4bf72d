// The page-print driver: the label element becomes a PNG fitted to the label
// printer's canvas, and a hidden frame holding only that image is printed
// through the web view, so the system print dialog offers every printer.
import { toCanvas } from 'html-to-image';

/** The label printer's canvas, in pixels (54 mm × 29 mm at 300 dpi). */
export const LABEL_CANVAS_WIDTH = 638;
export const LABEL_CANVAS_HEIGHT = 342;
const RENDER_SCALE = 3;
const IMAGE_WAIT_MS = 500;
const SETTLE_MS = 200;
export const FRAME_REMOVAL_MS = 3000;

const wait = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));

/** Where the fitted bitmap goes: scale and offsets that centre it without distortion. */
export function fitIntoCanvas(width: number, height: number) {
  const scale = Math.min(LABEL_CANVAS_WIDTH / width, LABEL_CANVAS_HEIGHT / height);
  const drawnWidth = width * scale;
  const drawnHeight = height * scale;
  return {
    scale,
    x: (LABEL_CANVAS_WIDTH - drawnWidth) / 2,
    y: (LABEL_CANVAS_HEIGHT - drawnHeight) / 2,
    width: drawnWidth,
    height: drawnHeight,
  };
}

/** The printed document: one 54 mm × 29 mm page without margin holding the image. */
export function labelPrintDocument(imageUrl: string): string {
  return `<!DOCTYPE html><html><head><meta charset="utf-8"><title>Label</title><style>
@page { size: 54mm 29mm; margin: 0; }
html, body { margin: 0; padding: 0; width: 54mm; height: 29mm; overflow: hidden; background: #fff; }
img { display: block; width: 54mm; height: 29mm; object-fit: contain; object-position: center; }
</style></head><body><img src="${imageUrl}" alt="Label"></body></html>`;
}

/** Renders the element at three times its size on white and fits it into the label canvas. */
async function labelImage(element: HTMLElement): Promise<string> {
  const rendered = await toCanvas(element, {
    pixelRatio: RENDER_SCALE,
    backgroundColor: '#ffffff',
  });
  const canvas = document.createElement('canvas');
  canvas.width = LABEL_CANVAS_WIDTH;
  canvas.height = LABEL_CANVAS_HEIGHT;
  const context = canvas.getContext('2d');
  if (!context) throw new Error('Failed to get canvas context');
  context.fillStyle = '#ffffff';
  context.fillRect(0, 0, canvas.width, canvas.height);
  const place = fitIntoCanvas(rendered.width, rendered.height);
  context.drawImage(rendered, place.x, place.y, place.width, place.height);
  return canvas.toDataURL('image/png');
}

/** Resolves when the image has loaded or failed, or after `limit` ms. */
function imageSettled(image: HTMLImageElement | null, limit: number): Promise<void> {
  if (!image || image.complete) return Promise.resolve();
  return new Promise((resolve) => {
    const done = () => resolve();
    image.addEventListener('load', done, { once: true });
    image.addEventListener('error', done, { once: true });
    setTimeout(done, limit);
  });
}

/** Prints the element with this id as a label; rejects with the reason in English, as the status shows it. */
export async function printElementAsLabel(elementId: string): Promise<void> {
  const element = document.getElementById(elementId);
  if (!element) throw new Error(`Element not found: ${elementId}`);
  const imageUrl = await labelImage(element);

  const frame = document.createElement('iframe');
  frame.setAttribute('aria-hidden', 'true');
  frame.tabIndex = -1;
  frame.style.cssText =
    'position:absolute;top:-10000px;left:-10000px;width:54mm;height:29mm;border:0';
  document.body.appendChild(frame);
  const frameDocument = frame.contentDocument ?? frame.contentWindow?.document;
  if (!frameDocument || !frame.contentWindow) {
    frame.remove();
    throw new Error('Failed to create print context');
  }
  frameDocument.open();
  frameDocument.write(labelPrintDocument(imageUrl));
  frameDocument.close();

  await imageSettled(frameDocument.querySelector('img'), IMAGE_WAIT_MS);
  await wait(SETTLE_MS);
  try {
    frame.contentWindow.focus();
    frame.contentWindow.print();
  } finally {
    setTimeout(() => frame.remove(), FRAME_REMOVAL_MS);
  }
}
