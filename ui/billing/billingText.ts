/** A plan or add-on price: "$" and the grouped number ($1,990). */
export function planMoney(amount: number): string {
  return `$${amount.toLocaleString()}`;
}

/** A subscription or invoice amount in its currency, US style ($29.00); "$" and the grouped number for a bad code. */
export function currencyAmount(amount: number, currency: string | undefined): string {
  try {
    return new Intl.NumberFormat('en-US', { style: 'currency', currency: (currency ?? '') || 'USD' }).format(amount);
  } catch {
    return planMoney(amount);
  }
}

const parsed = (text: string | null | undefined) => {
  if (!text) return null;
  const date = new Date(text);
  return Number.isNaN(date.getTime()) ? null : date;
};

/** "MMM D, YYYY" in United States English; "—" when missing or invalid. */
export function billingDate(text: string | null | undefined): string {
  const date = parsed(text);
  return date ? date.toLocaleDateString('en-US', { month: 'short', day: 'numeric', year: 'numeric' }) : '—';
}

/** "Mar 4, 2025 at 3:07 PM"; null when missing or invalid. */
export function billingDateTime(text: string | null | undefined): string | null {
  const date = parsed(text);
  if (!date) return null;
  const time = date.toLocaleTimeString('en-US', { hour: 'numeric', minute: '2-digit' });
  return `${billingDate(text)} at ${time}`;
}

const SECOND = 1000;
const MINUTE = 60 * SECOND;
const HOUR = 60 * MINUTE;
const DAY = 24 * HOUR;

/** The common English relative phrase: "in 2 days", "a month ago". */
export function relativePhrase(target: Date, now: Date): string {
  const ms = target.getTime() - now.getTime();
  const abs = Math.abs(ms);
  const seconds = Math.round(abs / SECOND);
  const minutes = Math.round(abs / MINUTE);
  const hours = Math.round(abs / HOUR);
  const days = Math.round(abs / DAY);
  const months = Math.round(abs / (30.4375 * DAY));
  let phrase: string;
  if (seconds <= 44) phrase = 'a few seconds';
  else if (seconds <= 89) phrase = 'a minute';
  else if (minutes <= 44) phrase = `${String(minutes)} minutes`;
  else if (minutes <= 89) phrase = 'an hour';
  else if (hours <= 21) phrase = `${String(hours)} hours`;
  else if (hours <= 35) phrase = 'a day';
  else if (days <= 25) phrase = `${String(days)} days`;
  else if (days <= 45) phrase = 'a month';
  else if (months <= 10) phrase = `${String(Math.max(2, months))} months`;
  else if (months <= 17) phrase = 'a year';
  else phrase = `${String(Math.max(2, Math.round(abs / (365.25 * DAY))))} years`;
  return ms >= 0 ? `in ${phrase}` : `${phrase} ago`;
}
