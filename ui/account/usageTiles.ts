import { type FeatureUsageEntry, type FeatureUsageMap, isUnlimitedEntry } from '../core/featureUsage/featureUsage';

export interface UsageTileFigures {
  caption: string;
  used: number;
  limit: number;
  unlimited: boolean;
}

/** The allowance tiles, each only when its entry exists. */
export function usageTiles(usage: FeatureUsageMap | undefined): UsageTileFigures[] {
  if (!usage) return [];
  const tiles: [string, FeatureUsageEntry | undefined][] = [
    ['Total users', usage.get('teamSeats')],
    ['Messages allocated', usage.get('messageCredit') ?? usage.get('chatbotMessageCredit')],
    ['Total bots', usage.get('chatBot') ?? usage.get('chatbot')],
  ];
  return tiles.flatMap(([caption, entry]) =>
    entry ? [{ caption, used: entry.used, limit: entry.limit, unlimited: isUnlimitedEntry(entry) }] : [],
  );
}

export const FULL_BAR_COLOUR = '#D92D20';

/** The bar of a limited tile: its percent (at most 100) and whether it is red; none when unlimited or without a limit. */
export function usageBar(tile: UsageTileFigures): { percent: number; full: boolean } | undefined {
  if (tile.unlimited || tile.limit <= 0) return undefined;
  const percent = Math.min(100, Math.round((tile.used / tile.limit) * 100));
  return { percent, full: percent >= 90 };
}
