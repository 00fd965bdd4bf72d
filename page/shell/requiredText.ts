// Required text fields: text made only of spaces counts as nothing typed.

export function isBlank(text: string | null | undefined): boolean {
  return (text ?? '').trim() === '';
}

export const BLANK_TEXT_MESSAGE = 'Des espaces seuls ne suffisent pas : saisissez un texte';

/** The message for a required field holding only spaces; none when empty or filled. */
export function blankTextError(text: string): string | undefined {
  return text !== '' && isBlank(text) ? BLANK_TEXT_MESSAGE : undefined;
}
