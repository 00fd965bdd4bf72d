// PDF report benchmark (not a test): the report's layout of 10,000 readings
// against a peer measured in the same run, jspdf-autotable drawing the same
// cell texts with its defaults (no header band, colours or footers).
// Run: npx vitest run -c bench/reportPdf.config.ts
import { mkdirSync, writeFileSync } from 'node:fs';
import { jsPDF } from 'jspdf';
import { autoTable } from 'jspdf-autotable';
import { it } from 'vitest';
import { PDF_COLUMNS, tableRows } from '@/oversight/reports/pdfColumns';
import type { Report } from '@/oversight/reports/reportModel';
import { buildReportPdf } from '@/oversight/reports/reportPdf';
import type { TemperatureRecord } from '@/storage/types';

const ROWS = 10_000;
const ROUNDS = 3;

const readings: TemperatureRecord[] = Array.from({ length: ROWS }, (_, i) => ({
  id: `temp-${i}`,
  timestamp: new Date(2026, Math.floor(i / 834), 1 + (i % 28), 6 + (i % 14), i % 60).toISOString(),
  equipmentId: 'equip-1',
  equipmentName: i % 2 ? 'Réfrigérateur Principal' : 'Congélateur',
  temperature: (i % 70) / 10,
  operator: `Opérateur ${i % 7}`,
  status: i % 50 ? 'ok' : 'alert',
  observations: i % 9 ? '' : 'Porte ouverte longtemps pendant la livraison du matin',
}));

const report: Report = {
  summary: [
    { label: 'Total des Enregistrements', value: ROWS },
    { label: 'Alertes Température', value: ROWS / 50 },
  ],
  sections: [{ id: 'temperatures', title: 'Relevés de Température', count: ROWS, items: readings }],
  metadata: { companyName: 'Friterie', period: 'Du 01/01/2026 au 31/12/2026' },
};

function peer(): Uint8Array {
  const doc = new jsPDF({ orientation: 'landscape', unit: 'mm', format: 'a4', compress: true });
  autoTable(doc, {
    head: [PDF_COLUMNS.temperatures.map((c) => c.header)],
    body: tableRows('temperatures', readings),
  });
  return new Uint8Array(doc.output('arraybuffer'));
}

function timed(run: () => Uint8Array): { ms: number; bytes: number } {
  const start = performance.now();
  const bytes = run().length;
  return { ms: performance.now() - start, bytes };
}

const median = (values: number[]) =>
  [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

it(`lays out ${ROWS} rows`, () => {
  const app: number[] = [];
  const plain: number[] = [];
  let sizes = { app: 0, plain: 0 };
  for (let round = 0; round < ROUNDS; round++) {
    const a = timed(() => buildReportPdf(report));
    const p = timed(peer);
    app.push(a.ms);
    plain.push(p.ms);
    sizes = { app: a.bytes, plain: p.bytes };
  }
  const lines = [
    `PDF report, ${ROWS} rows, median of ${ROUNDS} rounds (Node ${process.version})`,
    `  report layout      ${median(app).toFixed(0)} ms, ${(sizes.app / 1024).toFixed(0)} KB`,
    `  plain autotable    ${median(plain).toFixed(0)} ms, ${(sizes.plain / 1024).toFixed(0)} KB`,
    `  ratio              ${(median(app) / median(plain)).toFixed(2)} x the plain table`,
  ];
  console.log(lines.join('\n'));
  mkdirSync('bench/results', { recursive: true });
  writeFileSync('bench/results/report-pdf.txt', `${lines.join('\n')}\n`);
});
