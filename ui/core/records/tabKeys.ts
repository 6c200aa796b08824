/**
 * The tab a tab strip's arrow, Home and End keys move to (arrows wrap around); null for
 * other keys, which the strip leaves alone.
 */
export function tabAfterKey<T>(tabs: readonly { id: T }[], current: T, key: string): T | null {
  const index = tabs.findIndex((tab) => tab.id === current);
  const count = tabs.length;
  const moves: Record<string, number> = {
    ArrowRight: index + 1,
    ArrowLeft: index + count - 1,
    Home: 0,
    End: count - 1,
  };
  const target = moves[key];
  return target === undefined ? null : (tabs[target % count]?.id ?? null);
}
