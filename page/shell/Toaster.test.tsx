import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { dismissToast, toast } from './toast';
import { Toaster } from './Toaster';

describe('Toaster', () => {
  afterEach(() => {
    act(() => dismissToast());
    cleanup();
  });

  it('shows the newest notification only and closes it with its button', () => {
    render(<Toaster />);
    act(() => {
      toast({ title: '✅ Premier' });
      toast({ title: '❌ Erreur', description: 'Disque plein', variant: 'destructive' });
    });
    expect(screen.queryByText('✅ Premier')).not.toBeInTheDocument();
    expect(screen.getByText('❌ Erreur')).toBeInTheDocument();
    expect(screen.getByText('Disque plein')).toBeInTheDocument();

    // A plain click: the pointer events of a real click drive the swipe, which jsdom lacks.
    fireEvent.click(screen.getByRole('button', { name: 'Fermer' }));
    expect(screen.queryByText('❌ Erreur')).not.toBeInTheDocument();
  });
});
