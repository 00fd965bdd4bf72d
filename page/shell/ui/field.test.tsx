import { cleanup, fireEvent, render } from '@testing-library/react';
import type { ReactElement } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { FormField, Input, SelectField, Textarea, TextareaField, TextField } from './field';
import { Select } from './select';

const OPTIONS = [
  { value: 'a', label: 'Premier' },
  { value: 'b', label: 'Second' },
];

const markup = (element: ReactElement) => {
  const { container, unmount } = render(element);
  const html = container.innerHTML;
  unmount();
  return html;
};

afterEach(cleanup);

describe('labelled fields', () => {
  it.each([
    [
      'TextField',
      <TextField
        id="f"
        label="Nom *"
        className="md:col-span-2"
        type="number"
        step="0.1"
        value="3"
        placeholder="Ex: 3"
        onValueChange={() => {}}
      >
        <p>Aide</p>
      </TextField>,
      <FormField id="f" label="Nom *" className="md:col-span-2">
        <Input id="f" type="number" step="0.1" value="3" placeholder="Ex: 3" onChange={() => {}} />
        <p>Aide</p>
      </FormField>,
    ],
    [
      'TextareaField',
      <TextareaField id="f" label="Notes" rows={2} value="x" onValueChange={() => {}} />,
      <FormField id="f" label="Notes">
        <Textarea id="f" rows={2} value="x" onChange={() => {}} />
      </FormField>,
    ],
    [
      'SelectField',
      <SelectField
        id="f"
        label="Type"
        value="b"
        options={OPTIONS}
        placeholder="Sélectionner..."
        onValueChange={() => {}}
      />,
      <FormField id="f" label="Type">
        <Select
          id="f"
          value="b"
          options={OPTIONS}
          placeholder="Sélectionner..."
          onValueChange={() => {}}
        />
      </FormField>,
    ],
  ])('%s renders the label and control pair it stands for', (_name, field, pair) => {
    expect(markup(field)).toBe(markup(pair));
  });

  it.each([
    [
      'TextField',
      (on: (v: string) => void) => <TextField id="f" label="L" value="" onValueChange={on} />,
      'saisie',
    ],
    [
      'TextareaField',
      (on: (v: string) => void) => <TextareaField id="f" label="L" value="" onValueChange={on} />,
      'saisie',
    ],
    [
      'SelectField',
      (on: (v: string) => void) => (
        <SelectField id="f" label="L" value="" options={OPTIONS} onValueChange={on} />
      ),
      'b',
    ],
  ])('%s reports the new value through onValueChange', (_name, build, typed) => {
    const onValueChange = vi.fn();
    const { getByLabelText } = render(build(onValueChange));
    fireEvent.change(getByLabelText('L'), { target: { value: typed } });
    expect(onValueChange).toHaveBeenCalledWith(typed);
  });
});
