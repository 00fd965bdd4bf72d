import { downloadFile } from '@/shell/download';
import type { ThermometerCalibration } from '@/storage/types';
import {
  buildCalibrationCsv,
  CALIBRATION_CSV_TYPE,
  calibrationCsvFileName,
} from './calibrationRules';

/** Hands the CSV of every calibration to the web view as a download; returns its name. */
export function downloadCalibrationCsv(
  records: readonly ThermometerCalibration[],
  now: Date = new Date(),
): string {
  const fileName = calibrationCsvFileName(now);
  downloadFile(buildCalibrationCsv(records), fileName, CALIBRATION_CSV_TYPE);
  return fileName;
}
