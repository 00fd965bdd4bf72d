export { LabelPrintButton } from './LabelPrintButton';
export type { LabelProduct } from './labelProduct';
