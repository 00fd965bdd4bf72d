import type { ThermometerCalibration } from '@/storage/types';
import {
  buildCalibrationCsv,
  CALIBRATION_CSV_TYPE,
  calibrationCsvFileName,
} from './calibrationRules';

/**
 * Hands the CSV of every calibration to the web view as a download: an
 * in-memory file and a link that is clicked. The browser, or the desktop
 * window, decides where the file lands.
 */
export function downloadCalibrationCsv(
  records: readonly ThermometerCalibration[],
  now: Date = new Date(),
): string {
  const fileName = calibrationCsvFileName(now);
  const blob = new Blob([buildCalibrationCsv(records)], { type: CALIBRATION_CSV_TYPE });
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
  return fileName;
}
