import { afterEach, describe, expect, it, vi } from 'vitest';
import { haccpStorage } from '@/storage';
import type { Reception } from '@/storage/types';
import { loadTodoRecords } from './todoRecords';

vi.mock('@/storage', () => import('./todoStorageMock'));

const storage = vi.mocked(haccpStorage);
const reception: Reception = {
  id: 'reception-1',
  timestamp: '2026-12-16T08:00:00.000Z',
  supplierId: 'supplier-1',
  status: 'conforme',
  products: [],
};

describe('loadTodoRecords', () => {
  afterEach(() => vi.clearAllMocks());

  it('asks for the receptions after every other read and hands the others over first', async () => {
    let answerReceptions!: (list: Reception[]) => void;
    storage.getReceptions.mockReturnValueOnce(new Promise((ok) => (answerReceptions = ok)));
    const onDayRecords = vi.fn();

    const loading = loadTodoRecords(new Date(2026, 11, 16, 9), onDayRecords);
    await vi.waitFor(() => expect(onDayRecords).toHaveBeenCalledTimes(1));
    expect(onDayRecords.mock.calls[0][0]).not.toHaveProperty('receptions');
    expect(onDayRecords.mock.calls[0][0]).toMatchObject({ fryers: [], hazards: [] });

    const others = Object.entries(storage)
      .filter(([name]) => name !== 'getReceptions')
      .flatMap(([, read]) => vi.mocked(read).mock.invocationCallOrder);
    expect(others).toHaveLength(9);
    const [receptionsAsked] = storage.getReceptions.mock.invocationCallOrder;
    expect(receptionsAsked).toBeGreaterThan(Math.max(...others));

    answerReceptions([reception]);
    expect(await loading).toMatchObject({ fryers: [], receptions: [reception] });
  });
});
