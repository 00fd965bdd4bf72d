import { cleanup, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { fireEvent } from '@testing-library/react';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { downloadFile } from '@/shell/download';
import { toastStore } from '@/shell/toast';
import { haccpStorage } from '@/storage';
import { Reports } from './Reports';

vi.mock('@/shell/download', () => ({ downloadFile: vi.fn() }));

const inDecember = (day: number, hour: number) => new Date(2026, 11, day, hour, 7).toISOString();

/** The first bytes of a file (jsdom's Blob has no arrayBuffer). */
function head(blob: Blob, length: number): Promise<string> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(String(reader.result));
    reader.onerror = () => reject(reader.error);
    reader.readAsText(blob.slice(0, length));
  });
}

beforeAll(async () => {
  // jsdom lays nothing out, so it cannot scroll.
  Element.prototype.scrollIntoView = () => {};
  await haccpStorage.initializationPromise;
  await haccpStorage.saveTemperatureRecord({
    id: 'temp-1',
    timestamp: inDecember(31, 23),
    equipmentId: 'equip-1',
    temperature: 0,
    operator: 'Léa',
    status: 'ok',
  });
  await haccpStorage.saveTemperatureRecord({
    id: 'temp-2',
    timestamp: inDecember(2, 8),
    equipmentId: 'equip-gone',
    temperature: 9,
    operator: '',
    status: 'alert',
    correctiveActions: ['Produit jeté'],
  });
  await haccpStorage.saveOilRecord({
    id: 'oil-1',
    timestamp: inDecember(3, 8),
    fryerId: 'fryer-x',
    method: 'digital',
    tpm: 14,
    operator: 'Marc',
    status: 'excellent',
  });
});

afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

/** Goes through the period (December 2026) and content steps, ticking `boxes`. */
async function toFormatStep(boxes: string[]) {
  const user = userEvent.setup();
  render(<Reports />);
  expect(screen.getByText('Étape 1 sur 3 : Période')).toBeInTheDocument();
  await user.click(screen.getByRole('tab', { name: 'Personnalisé' }));
  fireEvent.change(screen.getByLabelText('Date de début'), { target: { value: '2026-12-01' } });
  fireEvent.change(screen.getByLabelText('Date de fin'), { target: { value: '2026-12-31' } });
  expect(screen.getByTestId('report-period')).toHaveTextContent('Du 01/12/2026 au 31/12/2026');
  await user.click(screen.getByRole('button', { name: 'Suivant' }));

  expect(screen.getByText('Étape 2 sur 3 : Contenu')).toBeInTheDocument();
  expect(screen.getByRole('button', { name: 'Suivant' })).toBeDisabled();
  for (const box of boxes) await user.click(screen.getByLabelText(box));
  expect(screen.getByText(`${boxes.length} sections sélectionnées`)).toBeInTheDocument();
  await user.click(screen.getByRole('button', { name: 'Suivant' }));
  expect(screen.getByText('Étape 3 sur 3 : Exportation')).toBeInTheDocument();
  return user;
}

// The page's whole flow runs in jsdom, PDF layout included: slower than a unit.
describe('Reports', { timeout: 30_000 }, () => {
  it('shows the selected sections that have records in collapsed cards that open one by one', async () => {
    const user = await toFormatStep(['Relevés de Température', 'Dangers', "Contrôles d'Huile"]);
    await user.click(screen.getByRole('button', { name: 'Générer le Rapport' }));

    expect(await screen.findByText('Rapport généré avec succès')).toBeInTheDocument();
    const summary = screen.getByLabelText('Synthèse');
    expect(
      within(summary)
        .getAllByRole('term')
        .map((t) => [t.textContent, t.nextSibling?.textContent]),
    ).toEqual([
      ['Total des Enregistrements', '3'],
      ['Alertes Température', '1'],
      ["Changements d'Huile", '0'],
      ['Dangers Non Résolus', '0'],
    ]);
    const temperatures = screen.getByRole('button', { name: 'Relevés de Température (2)' });
    const oils = screen.getByRole('button', { name: "Contrôles d'Huile (1)" });
    expect(screen.queryByRole('button', { name: /^Dangers/ })).not.toBeInTheDocument();
    expect(temperatures).toHaveAttribute('aria-expanded', 'false');

    await user.click(temperatures);
    const blocks = within(
      screen.getByRole('list', { name: 'Relevés de Température' }),
    ).getAllByRole('listitem');
    expect(blocks).toHaveLength(2);
    expect(blocks[0]).toHaveTextContent('📅 Date:31/12/2026 23:07');
    expect(blocks[0]).toHaveTextContent('🌡️ Temp:0°C');
    expect(blocks[1]).toHaveTextContent('⚙️ Équipement:Équipement inconnu');
    expect(blocks[1]).toHaveTextContent('👤 Opérateur:-');
    expect(blocks[1]).toHaveTextContent('🔧 Action requise:Produit jeté');
    expect(oils).toHaveAttribute('aria-expanded', 'false');

    await user.click(screen.getByRole('button', { name: /Nouveau rapport/ }));
    expect(screen.getByText('Étape 1 sur 3 : Période')).toBeInTheDocument();
    expect(screen.getByTestId('report-period')).toHaveTextContent('Du 01/12/2026 au 31/12/2026');
  });

  it('saves the PDF under the period name and says so', async () => {
    const user = await toFormatStep(['Relevés de Température']);
    await user.click(screen.getByRole('radio', { name: /Document PDF/ }));
    await user.click(screen.getByRole('button', { name: 'Générer le Rapport' }));
    await waitFor(() => expect(downloadFile).toHaveBeenCalledTimes(1), { timeout: 10_000 });
    const [blob, name] = vi.mocked(downloadFile).mock.calls[0];
    expect(name).toBe('rapport-haccp-du-01-12-2026-au-31-12-2026.pdf');
    expect(await head(blob as Blob, 5)).toBe('%PDF-');
    expect(toastStore.getToasts()[0]).toMatchObject({
      title: '✅ Rapport téléchargé',
      description:
        'Le rapport "rapport-haccp-du-01-12-2026-au-31-12-2026.pdf" a été téléchargé avec succès!',
      duration: 3000,
    });
    expect(screen.getByText('Étape 3 sur 3 : Exportation')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Générer le Rapport' })).toBeEnabled();
  });

  it('says a failed read in the message box and stays on the format step', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const alert = vi.spyOn(window, 'alert').mockImplementation(() => {});
    vi.spyOn(haccpStorage, 'getDataByDateRange').mockRejectedValue(new Error('IndexedDB fermée'));
    const user = await toFormatStep(['Dangers']);
    await user.click(screen.getByRole('button', { name: 'Générer le Rapport' }));
    await waitFor(() =>
      expect(alert).toHaveBeenCalledWith(
        'Une erreur est survenue lors de la génération du rapport.',
      ),
    );
    expect(screen.getByText('Étape 3 sur 3 : Exportation')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Générer le Rapport' })).toBeEnabled();
  });
});
