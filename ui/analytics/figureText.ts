import type { FeatureUsageMap } from '../core/featureUsage/featureUsage';
import { formatThousands } from '../core/format/numbers';
import type { MetricChange } from './api';

export type BadgeTone = 'up' | 'down';

export interface Badge {
  text: string;
  tone: BadgeTone;
}

/** The dashboard's change badge: the size of the change, green up and red down; none without the figure. */
export function dashboardBadge(change: MetricChange | undefined): Badge | null {
  if (change === undefined) return null;
  const up = change.isIncrease === true;
  return { text: `${up ? '+' : '-'}${Math.abs(change.percentageChange ?? 0)}%`, tone: up ? 'up' : 'down' };
}

/**
 * The ROI report's badge shows the change as sent, and always in green: the
 * report frames every period as savings.
 */
export function roiBadge(change: MetricChange | undefined): Badge | null {
  if (change === undefined) return null;
  return { text: `${change.isIncrease === true ? '+' : '-'}${change.percentageChange ?? 0}%`, tone: 'up' };
}

/** A count as shown on the cards: grouped, and "0" when missing. */
export function countText(count: number | undefined): string {
  return formatThousands(count ?? 0);
}

function allowanceOf(total: number | undefined): string | null {
  if (total === -1) return '/ Unlimited';
  if (total !== undefined && total > 0) return `/ ${formatThousands(total)}`;
  return null;
}

/** After "MESSAGES USED": the bot's allowance, else the account's message credits. */
export function messagesSuffix(total: number | undefined, usage: FeatureUsageMap | undefined): string | null {
  const own = allowanceOf(total);
  if (own !== null) return own;
  const credits = usage?.get('messageCredit');
  if (credits === undefined) return null;
  return credits.isUnlimited ? '/ Unlimited' : `/ ${formatThousands(credits.limit)}`;
}

/** After "TRAININGS (CHARACTERS)": the plan's limit only. */
export function trainingSuffix(total: number | undefined): string | null {
  return allowanceOf(total);
}

/** An average handle time: "45s", "4m 5s", "4m", "2h 15m", "3h". */
export function formatHandleTime(seconds: number | undefined): string {
  if (seconds === undefined || !Number.isFinite(seconds) || seconds <= 0) return '0s';
  if (seconds < 60) return `${Math.round(seconds)}s`;
  const minutes = Math.floor(seconds / 60);
  if (minutes < 60) {
    const rest = Math.round(seconds % 60);
    return rest > 0 ? `${minutes}m ${rest}s` : `${minutes}m`;
  }
  const hours = Math.floor(minutes / 60);
  const restMinutes = minutes % 60;
  return restMinutes > 0 ? `${hours}h ${restMinutes}m` : `${hours}h`;
}

/** Money in United States English form with no decimals; "$" and the rounded amount for an unknown currency code. */
export function moneyText(value: number, currency: string): string {
  try {
    return new Intl.NumberFormat('en-US', {
      style: 'currency',
      currency,
      maximumFractionDigits: 0,
      minimumFractionDigits: 0,
    }).format(value);
  } catch {
    return `$${formatThousands(Math.round(value))}`;
  }
}
