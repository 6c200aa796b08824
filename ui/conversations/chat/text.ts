/** The first of the texts that is not empty once trimmed (trimmed), else the last one as it is. */
export function firstNonBlank(...texts: [...(string | null | undefined)[], string]): string {
  for (const text of texts.slice(0, -1)) {
    const trimmed = text?.trim();
    if (trimmed !== undefined && trimmed !== '') return trimmed;
  }
  return texts.at(-1) ?? '';
}
