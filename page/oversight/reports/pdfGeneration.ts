// Runs the PDF layout in a worker and hands back its bytes; where workers are
// missing or cannot start, lays it out on the page instead.

import type { Report } from './reportModel';
import type { PdfProgress } from './reportPdf';

export type PdfWorkerMessage =
  | { type: 'progress'; done: number; total: number }
  | { type: 'done'; bytes: Uint8Array }
  | { type: 'error'; message: string };

/** Thrown when the worker script itself could not run. */
class WorkerUnavailable extends Error {}

function inWorker(report: Report, onProgress: PdfProgress): Promise<Uint8Array> {
  return new Promise((resolve, reject) => {
    let worker: Worker;
    try {
      worker = new Worker(new URL('./reportPdf.worker.ts', import.meta.url), { type: 'module' });
    } catch (error) {
      reject(new WorkerUnavailable(String(error)));
      return;
    }
    let answered = false;
    worker.onmessage = (event: MessageEvent<PdfWorkerMessage>) => {
      answered = true;
      const message = event.data;
      if (message.type === 'progress') {
        onProgress(message.done, message.total);
        return;
      }
      worker.terminate();
      if (message.type === 'done') resolve(message.bytes);
      else reject(new Error(message.message));
    };
    worker.onerror = (event) => {
      event.preventDefault();
      worker.terminate();
      // Before any answer the script did not load; later, the layout failed.
      reject(answered ? new Error(event.message) : new WorkerUnavailable(event.message));
    };
    worker.postMessage(report);
  });
}

async function onPage(report: Report, onProgress: PdfProgress): Promise<Uint8Array> {
  const { buildReportPdf } = await import('./reportPdf');
  return buildReportPdf(report, onProgress);
}

/** The report as PDF bytes, with progress in rows laid out. */
export async function generateReportPdf(
  report: Report,
  onProgress: PdfProgress = () => {},
): Promise<Uint8Array> {
  if (typeof Worker === 'undefined') return onPage(report, onProgress);
  try {
    return await inWorker(report, onProgress);
  } catch (error) {
    if (!(error instanceof WorkerUnavailable)) throw error;
    console.warn('Reports: PDF worker unavailable, laying out on the page', error);
    return onPage(report, onProgress);
  }
}
