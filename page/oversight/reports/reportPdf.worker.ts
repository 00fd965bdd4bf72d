// Lays out the PDF report away from the page so a cook can keep recording
// while a long period is written. Answers progress, then the bytes or the error.

import type { Report } from './reportModel';
import { buildReportPdf } from './reportPdf';
import type { PdfWorkerMessage } from './pdfGeneration';

const post = (message: PdfWorkerMessage, transfer: Transferable[] = []) =>
  (self as unknown as Worker).postMessage(message, transfer);

self.onmessage = (event: MessageEvent<Report>) => {
  try {
    const bytes = buildReportPdf(event.data, (done, total) =>
      post({ type: 'progress', done, total }),
    );
    post({ type: 'done', bytes }, [bytes.buffer]);
  } catch (error) {
    post({ type: 'error', message: error instanceof Error ? error.message : String(error) });
  }
};
