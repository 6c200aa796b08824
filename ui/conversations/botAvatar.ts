import { titleInitials } from './inboxRules';

/** The bot avatar palette, picked by the bot's position in the list. */
export const botAvatarColors = ['#1B6FB8', '#004790', '#0A2E5C', '#3E8EDF', '#16588E'] as const;

export function botInitials(name: string): string {
  return titleInitials(name);
}

export function botAvatarColor(position: number): string {
  return botAvatarColors[((position % 5) + 5) % 5] ?? botAvatarColors[0];
}
