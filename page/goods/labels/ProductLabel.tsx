import { labelAllergens, labelDateLines, labelTitle, type LabelProduct } from './labelProduct';

/** The element printed as a label. */
export const LABEL_ELEMENT_ID = 'label-to-print';

/**
 * The label itself: 250 × 150 CSS pixels, black on white, title and lot at the
 * top, dates in the middle, allergens under a rule at the bottom. Inline
 * styles, so the bitmap rendering does not depend on the page's style sheet.
 */
export function ProductLabel({ product }: { product: LabelProduct }) {
  const dates = labelDateLines(product);
  const allergens = labelAllergens(product);
  return (
    <div
      id={LABEL_ELEMENT_ID}
      style={{
        width: 250,
        height: 150,
        boxSizing: 'border-box',
        border: '1px solid #000',
        background: '#fff',
        color: '#000',
        fontFamily: 'Arial, Helvetica, sans-serif',
        padding: 6,
        display: 'flex',
        flexDirection: 'column',
        justifyContent: 'space-between',
        overflow: 'hidden',
      }}
    >
      <div style={{ textAlign: 'center' }}>
        <div
          style={{ fontWeight: 'bold', fontSize: 14, lineHeight: 1.15, overflowWrap: 'anywhere' }}
        >
          {labelTitle(product)}
        </div>
        <div style={{ fontSize: 11 }}>Lot: {product.lot ?? ''}</div>
      </div>
      <div style={{ textAlign: 'center', fontSize: 11, lineHeight: 1.3 }}>
        {dates.map((line) => (
          <div key={line.label}>
            <strong>{line.label}</strong> {line.text}
          </div>
        ))}
      </div>
      {allergens.length > 0 ? (
        <div
          data-label-allergens
          style={{ borderTop: '1px solid #000', paddingTop: 2, fontSize: 9, lineHeight: 1.2 }}
        >
          <strong>Allergènes:</strong> {allergens.join(', ')}
        </div>
      ) : (
        <div />
      )}
    </div>
  );
}
