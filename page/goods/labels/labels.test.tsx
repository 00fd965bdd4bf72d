import { render, screen } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { labelDateLines, labelDateText, labelTitle } from './labelProduct';
import { fitIntoCanvas, labelPrintDocument } from './pagePrint';
import { isPrintBusy } from './PrintButton';
import { ProductLabel } from './ProductLabel';

describe('label dates', () => {
  it('keeps the fixed order Prod, Sortie, DLC Int, DLC, DDM and leaves empty ones out', () => {
    const lines = labelDateLines({
      ddm: '2027-01-31',
      dlc: '2026-06-02',
      exitDate: '',
      internalDlc: '2026-05-20',
      productionDate: '2026-05-15T09:30',
    });
    expect(lines).toEqual([
      { label: 'Prod:', text: '15/05/2026' },
      { label: 'DLC Int:', text: '20/05/2026' },
      { label: 'DLC:', text: '02/06/2026' },
      { label: 'DDM:', text: '31/01/2027' },
    ]);
  });

  it.each([
    ['2026-05-15', '15/05/2026'],
    ['2026-05-15T23:30', '15/05/2026'],
    ['à consommer rapidement', 'à consommer rapidement'],
  ])('%s prints as %s', (value, printed) => {
    expect(labelDateText(value)).toBe(printed);
  });

  it('titles an unnamed product "Produit"', () => {
    expect(labelTitle({ name: '  ' })).toBe('Produit');
    expect(labelTitle({})).toBe('Produit');
  });
});

describe('label preview', () => {
  it('shows only the title and the lot for a product with a name and a lot', () => {
    render(<ProductLabel product={{ name: 'Sauce tomate', lot: '260515-042' }} />);
    const label = document.getElementById('label-to-print');
    expect(label).toHaveTextContent(/^Sauce tomateLot: 260515-042$/);
    expect(screen.queryByText('Allergènes:')).toBeNull();
  });

  it('shows the allergens under the dates when there are some', () => {
    render(
      <ProductLabel
        product={{ name: 'Quiche', lot: 'L1', dlc: '2026-06-02', allergens: ['Lait', 'Œufs'] }}
      />,
    );
    expect(screen.getByText('Allergènes:').parentElement).toHaveTextContent(
      'Allergènes: Lait, Œufs',
    );
    expect(screen.getByText('DLC:').parentElement).toHaveTextContent('DLC: 02/06/2026');
  });
});

describe('label printing', () => {
  it.each([
    // The 250 × 150 label at three times its size: limited by the height, centred across.
    { width: 750, height: 450, scale: 342 / 450, x: (638 - 750 * (342 / 450)) / 2, y: 0 },
    // A wide bitmap: limited by the width, centred down.
    { width: 1276, height: 342, scale: 0.5, x: 0, y: (342 - 171) / 2 },
  ])('fits $width × $height into the 638 × 342 canvas', ({ width, height, scale, x, y }) => {
    const place = fitIntoCanvas(width, height);
    expect(place.scale).toBeCloseTo(scale);
    expect(place.x).toBeCloseTo(x);
    expect(place.y).toBeCloseTo(y);
  });

  it('prints on a 54 mm × 29 mm page without margin, the image alone', () => {
    const html = labelPrintDocument('data:image/png;base64,AAAA');
    expect(html).toContain('<title>Label</title>');
    expect(html).toContain('@page { size: 54mm 29mm; margin: 0; }');
    expect(html).toContain('<img src="data:image/png;base64,AAAA" alt="Label">');
  });

  it.each([
    ['', false],
    ['Preparing...', true],
    ['Printing...', true],
    ['Print successful!', false],
    ['Error: Element not found: label-to-print', false],
  ])('status "%s" keeps the button busy: %s', (status, busy) => {
    expect(isPrintBusy(status)).toBe(busy);
  });
});
