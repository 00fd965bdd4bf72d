import { TextField } from '@/shell/ui';

/** The emoji field keeps at most this many characters as the eye sees them. */
export const MAX_EMOJI_CHARACTERS = 2;

/**
 * The first `max` user-perceived characters of `text`: a flag, a family or a
 * skin-toned hand is one character however many UTF-16 units it takes, and is
 * never cut in half.
 */
export function firstCharacters(text: string, max: number): string {
  if (typeof Intl.Segmenter !== 'function') return Array.from(text).slice(0, max).join('');
  const segments = new Intl.Segmenter('fr', { granularity: 'grapheme' }).segment(text);
  let kept = '';
  let count = 0;
  for (const { segment } of segments) {
    if (count === max) break;
    kept += segment;
    count += 1;
  }
  return kept;
}

export function EmojiField({
  id,
  placeholder,
  value,
  onChange,
}: {
  id: string;
  placeholder: string;
  value: string | undefined;
  onChange: (emoji: string) => void;
}) {
  return (
    <TextField
      id={id}
      label="Emoji"
      placeholder={placeholder}
      value={value ?? ''}
      onValueChange={(text) => onChange(firstCharacters(text, MAX_EMOJI_CHARACTERS))}
    />
  );
}
