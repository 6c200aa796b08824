import { formatThousands } from '../core/format/numbers';
import type { UsageMetric } from './types';

const HIDDEN = new Set([
  'removeBranding',
  'subdomainAllowed',
  'communitySupport',
  'emailSupport',
  'priorityEmailSupport',
  'dedicatedManager',
  'fileSizeLimit',
  'File Size Limit',
]);

const LABELS: Record<string, string> = {
  audioMinutes: 'Audio Minutes',
  audioFilesPerBot: 'Audio Files per Bot',
  removeBranding: 'Remove Branding',
  subdomainAllowed: 'Custom Subdomain',
  communitySupport: 'Community Support',
  emailSupport: 'Email Support',
  priorityEmailSupport: 'Priority Email Support',
  dedicatedManager: 'Dedicated Manager',
};

export const USAGE_GREEN = '#2E8B4F';
export const USAGE_RED = '#C4453B';

export interface UsageRow {
  name: string;
  label: string;
  value: string;
  /** 0–100 for a limited metric; null for an unlimited one (no bar). */
  percent: number | null;
  tone: 'green' | 'gold' | 'red';
}

/** "messageCredit" → "Message Credit". */
export function metricLabel(name: string): string {
  if (LABELS[name]) return LABELS[name];
  const spaced = name.replace(/([a-z0-9])([A-Z])/g, '$1 $2');
  return spaced.charAt(0).toUpperCase() + spaced.slice(1);
}

/** The meters worth a row: switches and support levels dropped, as are limits of nothing. */
export function usageRows(metrics: readonly UsageMetric[]): UsageRow[] {
  return metrics
    .filter((m) => !HIDDEN.has(m.name) && (m.isUnlimited === true || (m.limit ?? 0) > 0))
    .map((m) => {
      const percent = m.isUnlimited ? null : Math.min(100, Math.max(0, m.percentage ?? 0));
      return {
        name: m.name,
        label: metricLabel(m.name),
        value: m.isUnlimited
          ? 'Unlimited'
          : `${formatThousands(m.used ?? 0)} / ${formatThousands(m.limit ?? 0)} ${m.unit ?? ''}`.trimEnd(),
        percent,
        tone: percent === null || percent < 50 ? 'green' : percent < 80 ? 'gold' : 'red',
      };
    });
}
