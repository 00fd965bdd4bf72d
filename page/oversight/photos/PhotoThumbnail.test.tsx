import { act, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { PhotoThumbnail } from './PhotoThumbnail';

const pending = new Map<string, (address: string) => void>();
vi.mock('./photoStore', async (original) => ({
  ...(await original<typeof import('./photoStore')>()),
  loadPhotoForDisplay: (reference: string) =>
    new Promise<string>((resolve) => pending.set(reference, resolve)),
}));

afterEach(() => {
  pending.clear();
  vi.restoreAllMocks();
});

describe('PhotoThumbnail', () => {
  it('shows the placeholder, then the photo; releases it when the reference changes', async () => {
    const revoke = vi.spyOn(URL, 'revokeObjectURL').mockImplementation(() => undefined);
    const { rerender } = render(<PhotoThumbnail photoPath="haccp_photos/1.jpeg" alt="Photo 1" />);
    expect(screen.getByAltText('Photo 1')).toHaveAttribute('src', '/placeholder.svg');
    await act(async () => pending.get('haccp_photos/1.jpeg')!('blob:one'));
    expect(screen.getByAltText('Photo 1')).toHaveAttribute('src', 'blob:one');

    rerender(<PhotoThumbnail photoPath="haccp_photos/2.jpeg" alt="Photo 1" />);
    expect(revoke).toHaveBeenCalledWith('blob:one');
    expect(screen.getByAltText('Photo 1')).toHaveAttribute('src', '/placeholder.svg');
  });

  it('drops and releases an answer that arrives after it went away', async () => {
    const revoke = vi.spyOn(URL, 'revokeObjectURL').mockImplementation(() => undefined);
    const { unmount } = render(<PhotoThumbnail photoPath="haccp_photos/3.jpeg" alt="Photo" />);
    unmount();
    await act(async () => pending.get('haccp_photos/3.jpeg')!('blob:late'));
    expect(revoke).toHaveBeenCalledWith('blob:late');
  });

  it('never releases an address it did not make', async () => {
    const revoke = vi.spyOn(URL, 'revokeObjectURL').mockImplementation(() => undefined);
    const { unmount } = render(<PhotoThumbnail photoPath="blob:given" alt="Photo" />);
    await act(async () => pending.get('blob:given')!('blob:given'));
    unmount();
    expect(revoke).not.toHaveBeenCalled();
  });
});
