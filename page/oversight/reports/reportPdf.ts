// Draws a report as the PDF document "Rapport de Tracabilite HACCP": A4
// landscape in millimetres, Helvetica only, compressed streams. Runs in the
// report worker, or on the page where workers are missing.

import { jsPDF } from 'jspdf';
import { autoTable, type CellHookData } from 'jspdf-autotable';
import { cellStyle, PDF_COLUMNS, tableRows, type Rgb } from './pdfColumns';
import type { Report } from './reportModel';

export const PDF_TITLE = 'Rapport de Tracabilite HACCP';
export const PDF_FOOTER_NOTE = 'Document genere automatiquement - Conforme aux normes HACCP';

const PAGE_WIDTH = 297;
const PAGE_HEIGHT = 210;
const SIDE_MARGIN = 15;
/** Below this line a new section starts on a new page. */
const SECTION_START_LIMIT = 160;
/** Tables stop above the footer lines (drawn 15 and 10 above the bottom edge). */
const TABLE_MARGIN = { left: SIDE_MARGIN, right: SIDE_MARGIN, top: 15, bottom: 20 };

const HEADER_BLUE: Rgb = [30, 58, 138];
const SUMMARY_HEAD: Rgb = [59, 130, 246];
const TABLE_HEAD: Rgb = [74, 85, 104];
const FOOTER_GREY: Rgb = [150, 150, 150];

/** Rows laid out so far and in all; sent every few hundred rows. */
export type PdfProgress = (done: number, total: number) => void;

const PROGRESS_EVERY = 250;

/** Where the last table drawn ends, from the top of its last page. */
function lastTableBottom(doc: jsPDF): number {
  return (doc as unknown as { lastAutoTable: { finalY: number } }).lastAutoTable.finalY;
}

function drawHeader(doc: jsPDF, report: Report): void {
  doc.setFillColor(...HEADER_BLUE);
  doc.rect(0, 0, PAGE_WIDTH, 40, 'F');
  doc.setTextColor(255, 255, 255);
  doc.setFont('helvetica', 'bold');
  doc.setFontSize(22);
  doc.text(PDF_TITLE, 15, 20);
  doc.setFont('helvetica', 'normal');
  doc.setFontSize(10);
  doc.text(`${report.metadata.companyName} | ${report.metadata.period}`, 15, 30);
}

function drawSummary(doc: jsPDF, report: Report): number {
  doc.setTextColor(40, 40, 40);
  doc.setFont('helvetica', 'bold');
  doc.setFontSize(16);
  doc.text("Synthese de l'Activite", 15, 50);
  autoTable(doc, {
    startY: 60,
    head: [['Indicateur', 'Valeur']],
    body: report.summary.map((line) => [line.label, Math.round(line.value).toString()]),
    theme: 'striped',
    styles: { font: 'helvetica' },
    headStyles: { fillColor: [...SUMMARY_HEAD] },
    margin: TABLE_MARGIN,
  });
  return lastTableBottom(doc) + 20;
}

function drawFooters(doc: jsPDF): void {
  const pages = doc.getNumberOfPages();
  for (let page = 1; page <= pages; page++) {
    doc.setPage(page);
    doc.setFont('helvetica', 'normal');
    doc.setFontSize(8);
    doc.setTextColor(...FOOTER_GREY);
    const centre = PAGE_WIDTH / 2;
    doc.text(PDF_FOOTER_NOTE, centre, PAGE_HEIGHT - 15, { align: 'center' });
    doc.text(`Page ${page} / ${pages}`, centre, PAGE_HEIGHT - 10, { align: 'center' });
  }
}

/** The finished document as bytes. */
export function buildReportPdf(report: Report, onProgress?: PdfProgress): Uint8Array {
  const doc = new jsPDF({
    orientation: 'landscape',
    unit: 'mm',
    format: 'a4',
    compress: true,
    putOnlyUsedFonts: true,
  });
  const totalRows = report.sections.reduce((sum, section) => sum + section.items.length, 0);
  let rowsDone = 0;
  const countRow = (data: CellHookData) => {
    if (data.section !== 'body' || data.column.index !== 0) return;
    rowsDone++;
    if (rowsDone % PROGRESS_EVERY === 0) onProgress?.(rowsDone, totalRows);
  };

  drawHeader(doc, report);
  let position = drawSummary(doc, report);

  for (const section of report.sections) {
    if (position > SECTION_START_LIMIT) {
      doc.addPage();
      position = 20;
    }
    doc.setTextColor(...HEADER_BLUE);
    doc.setFont('helvetica', 'bold');
    doc.setFontSize(14);
    doc.text(section.title, 15, position);
    position += 7;

    const columns = PDF_COLUMNS[section.id];
    if (section.items.length === 0) continue;
    autoTable(doc, {
      startY: position,
      head: [columns.map((c) => c.header)],
      body: tableRows(section.id, section.items),
      theme: 'grid',
      showHead: 'everyPage',
      styles: { font: 'helvetica', fontSize: 8, cellPadding: 2, overflow: 'linebreak' },
      headStyles: { fillColor: [...TABLE_HEAD], textColor: [255, 255, 255] },
      margin: TABLE_MARGIN,
      didParseCell: (data) => {
        const style = cellStyle(section.id, data.column.index, data.cell.text.join('\n'));
        if (!style) return;
        data.cell.styles.fillColor = [...style.fill];
        data.cell.styles.textColor = [...style.text];
        data.cell.styles.fontStyle = style.bold ? 'bold' : 'normal';
      },
      didDrawCell: countRow,
    });
    position = lastTableBottom(doc) + 10;
  }

  drawFooters(doc);
  onProgress?.(totalRows, totalRows);
  return new Uint8Array(doc.output('arraybuffer'));
}
