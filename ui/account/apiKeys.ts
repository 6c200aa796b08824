export interface ApiKey {
  id: string;
  name?: string;
  /** The first characters of the secret. */
  keyPrefix?: string;
  createdAt?: string;
  expiresAt?: string;
}

function listIn(data: unknown): unknown[] {
  if (Array.isArray(data)) return data;
  if (typeof data !== 'object' || data === null) return [];
  const record = data as Record<string, unknown>;
  for (const field of ['items', 'apiKeys', 'docs']) {
    if (Array.isArray(record[field])) return record[field] as unknown[];
  }
  return [];
}

function text(value: unknown): string | undefined {
  return typeof value === 'string' && value !== '' ? value : undefined;
}

/** The keys of the list answer: `data` itself, else its `items`, `apiKeys` or `docs`; rows without an id dropped. */
export function apiKeysFrom(data: unknown): ApiKey[] {
  const keys: ApiKey[] = [];
  for (const item of listIn(data)) {
    if (typeof item !== 'object' || item === null) continue;
    const row = item as Record<string, unknown>;
    const id = text(row.id);
    if (id === undefined) continue;
    keys.push({
      id,
      name: text(row.name),
      keyPrefix: text(row.keyPrefix),
      createdAt: text(row.createdAt),
      expiresAt: text(row.expiresAt),
    });
  }
  return keys;
}

/**
 * The chosen expiry day ("YYYY-MM-DD") as the end of that day in local time,
 * in ISO 8601 UTC; nothing for an empty or impossible date.
 */
export function keyExpiry(day: string): string | undefined {
  const match = /^(\d{4})-(\d{2})-(\d{2})$/.exec(day);
  if (!match) return undefined;
  const [year, month, date] = [Number(match[1]), Number(match[2]), Number(match[3])];
  const end = new Date(year, month - 1, date, 23, 59, 59);
  if (end.getFullYear() !== year || end.getMonth() !== month - 1 || end.getDate() !== date) return undefined;
  return end.toISOString();
}

/** The system locale's short date, "—" when missing or unreadable. */
export function shortDate(iso: string | undefined): string {
  if (iso === undefined) return '—';
  const when = new Date(iso);
  if (Number.isNaN(when.getTime())) return '—';
  return when.toLocaleDateString(undefined, { month: 'short', day: 'numeric', year: 'numeric' });
}

/** The row's second line: prefix, creation and, when set, expiry. */
export function keyDetails(key: ApiKey): { prefix: string; dates: string } {
  const created = ` · created ${shortDate(key.createdAt)}`;
  const expires = key.expiresAt === undefined ? '' : ` · expires ${shortDate(key.expiresAt)}`;
  return { prefix: `${key.keyPrefix ?? '········'}…`, dates: created + expires };
}
