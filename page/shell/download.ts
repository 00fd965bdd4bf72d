/**
 * Hands a file made in the page to the web view as a download: an in-memory
 * file and a link that is clicked. The browser, or the desktop window (which
 * saves into the Downloads folder without overwriting), decides where it lands.
 * Used by every export: calibration CSV, PDF report, backup ZIP.
 */
export function downloadFile(content: Blob | BlobPart, fileName: string, type?: string): void {
  const blob = content instanceof Blob ? content : new Blob([content], { type });
  const url = URL.createObjectURL(blob);
  const link = document.createElement('a');
  link.href = url;
  link.download = fileName;
  link.style.display = 'none';
  document.body.appendChild(link);
  try {
    link.click();
  } finally {
    link.remove();
    // The click starts the download synchronously; the address is freed once it has been read.
    setTimeout(() => URL.revokeObjectURL(url), 10_000);
  }
}
