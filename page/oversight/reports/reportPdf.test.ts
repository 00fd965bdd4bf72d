// @vitest-environment node
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { afterAll, describe, expect, it } from 'vitest';
import type { Report } from './reportModel';
import { buildReportPdf } from './reportPdf';

const folder = mkdtempSync(path.join(tmpdir(), 'report-pdf-'));
afterAll(() => rmSync(folder, { recursive: true, force: true }));

/** The text of each page, as poppler reads it. */
function pagesOf(bytes: Uint8Array): string[] {
  const file = path.join(folder, `r${Math.random().toString(36).slice(2)}.pdf`);
  writeFileSync(file, bytes);
  const text = execFileSync('pdftotext', ['-layout', file, '-'], { encoding: 'utf8' });
  return text.split('\f').filter((page) => page.trim() !== '');
}

const at = (day: number, hour: number) => new Date(2026, 11, day, hour, 5, 9).toISOString();

const readings = Array.from({ length: 90 }, (_, i) => ({
  id: `temp-${i}`,
  timestamp: at(1 + (i % 28), 8),
  equipmentId: 'equip-1',
  equipmentName: `Frigo ${i}`,
  temperature: i === 0 ? 0 : 3.5,
  operator: 'Léa',
  status: i === 1 ? 'alert' : 'ok',
}));

const report: Report = {
  summary: [
    { label: 'Total des Enregistrements', value: 92 },
    { label: 'Alertes Température', value: 1 },
    { label: 'Dangers Non Résolus', value: 1 },
  ],
  sections: [
    {
      id: 'temperatures',
      title: 'Relevés de Température',
      count: readings.length,
      items: readings,
    },
    {
      id: 'hazards',
      title: 'Dangers',
      count: 1,
      items: [
        {
          id: 'hazard-1',
          timestamp: at(31, 12),
          hazardType: 'physical',
          severity: 'high',
          description: 'Éclat de verre',
          correctiveActions: ['Lot isolé'],
          operator: 'Marc',
          resolved: false,
        },
      ],
    },
  ],
  metadata: { companyName: 'Friterie Léon', period: 'Du 01/12/2026 au 31/12/2026' },
};

describe('buildReportPdf', () => {
  it('draws the header, the summary, each section with its rows, and a footer on every page', () => {
    const progress: [number, number][] = [];
    const bytes = buildReportPdf(report, (done, total) => progress.push([done, total]));
    expect(new TextDecoder().decode(bytes.slice(0, 5))).toBe('%PDF-');
    const pages = pagesOf(bytes);
    expect(pages.length).toBeGreaterThan(2);

    const first = pages[0];
    expect(first).toContain('Rapport de Tracabilite HACCP');
    expect(first).toContain('Friterie Léon | Du 01/12/2026 au 31/12/2026');
    expect(first).toContain("Synthese de l'Activite");
    expect(first).toMatch(/Total des Enregistrements\s+92/);
    expect(first).toMatch(/Alertes Température\s+1/);
    expect(first).toContain('Relevés de Température');
    expect(first).toMatch(/01\/12\/2026 08:05:09\s+Frigo 0\s+0°C\s+Conforme\s+Léa\s+-\s+-/);
    expect(first).toMatch(/Frigo 1\s+3.5°C\s+Non conforme/);

    const all = pages.join('\n');
    expect(all).toMatch(/31\/12\/2026\s+Physique\s+Éclat de verre\s+Elevee\s+Lot isolé\s+En cours/);
    // The table's head comes back on each page it runs onto.
    expect(pages[1]).toMatch(/Date\/Heure\s+Équipement\s+Température\s+Statut/);
    pages.forEach((page, i) => {
      expect(page).toContain(`Page ${i + 1} / ${pages.length}`);
      expect(page).toContain('Document genere automatiquement - Conforme aux normes HACCP');
    });
    expect(progress.at(-1)).toEqual([91, 91]);
  });

  it('gives one page for a report without sections', () => {
    const pages = pagesOf(buildReportPdf({ ...report, sections: [] }));
    expect(pages).toHaveLength(1);
    expect(pages[0]).toContain('Page 1 / 1');
    expect(pages[0]).not.toContain('Relevés de Température');
  });
});
