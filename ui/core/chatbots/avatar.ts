export const botAvatarColors = ['#1B6FB8', '#004790', '#0A2E5C', '#3E8EDF', '#16588E'] as const;

/** The avatar colour of the bot at `position` in the list. */
export function botAvatarColor(position: number): string {
  return botAvatarColors[position % botAvatarColors.length] ?? botAvatarColors[0];
}

/** The first characters of the first two words, upper-cased. */
export function botInitials(name: string): string {
  return name
    .split(/\s+/)
    .filter((word) => word !== '')
    .slice(0, 2)
    .map((word) => Array.from(word)[0] ?? '')
    .join('')
    .toUpperCase();
}
