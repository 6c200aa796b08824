export interface FeatureUsageEntry {
  featureName: string;
  used: number;
  /** -1 means unlimited. */
  limit: number;
  isUnlimited: boolean;
}

export type FeatureUsageMap = ReadonlyMap<string, FeatureUsageEntry>;

function numberOr0(value: unknown): number {
  return typeof value === 'number' && Number.isFinite(value) ? value : 0;
}

/** The answer's `featureUsage` entries keyed by `featureName`; entries without a name are dropped. */
export function toFeatureUsageMap(data: unknown): FeatureUsageMap {
  const list =
    typeof data === 'object' && data !== null && 'featureUsage' in data && Array.isArray(data.featureUsage)
      ? (data.featureUsage as unknown[])
      : [];
  const map = new Map<string, FeatureUsageEntry>();
  for (const item of list) {
    if (typeof item !== 'object' || item === null) continue;
    const entry = item as Record<string, unknown>;
    const name = entry.featureName;
    if (typeof name !== 'string' || name === '') continue;
    map.set(name, {
      featureName: name,
      used: numberOr0(entry.used),
      limit: numberOr0(entry.limit),
      isUnlimited: entry.isUnlimited === true,
    });
  }
  return map;
}

/** Whether an entry puts no cap on its feature. */
export function isUnlimitedEntry(entry: FeatureUsageEntry): boolean {
  return entry.isUnlimited || entry.limit === -1;
}
