import { failureText } from '../core/api/failureText';
import type { BrandedDomain } from './api';
import type { AccessPlan } from './settingsRules';

/** The calls "Save access" makes, handed in so the order can be followed. */
export interface AccessCalls {
  rename: (name: string, isPublic: boolean) => Promise<void>;
  add: (email: string) => Promise<void>;
  remove: (email: string) => Promise<void>;
  toggle: (enabled: boolean) => Promise<void>;
}

/**
 * Visibility first, then (for a private bot) each new address, each dropped
 * one and the whitelist switch, one request after another. A failure stops
 * the sequence where it is: what was already added or removed stays so.
 */
export async function saveAccess(
  calls: AccessCalls,
  input: { name: string; isPublic: boolean; plan: AccessPlan },
): Promise<void> {
  await calls.rename(input.name, input.isPublic);
  if (input.isPublic) return;
  for (const email of input.plan.adds) await calls.add(email);
  for (const email of input.plan.removes) await calls.remove(email);
  if (input.plan.whitelistEnabled !== null) await calls.toggle(input.plan.whitelistEnabled);
}

export interface DomainCalls {
  list: () => Promise<BrandedDomain[]>;
  register: (domain: string) => Promise<string | undefined>;
  verify: (domainId: string) => Promise<void>;
}

/** Connected, or registered and waiting for its CNAME record (with what to do next). */
export type DomainOutcome = { connected: true } | { connected: false; message: string };

const findDomain = (domains: BrandedDomain[], domain: string) =>
  domains.find((record) => record.fullDomain.toLowerCase() === domain);

/**
 * "Verify & connect": a known domain is verified (its failure is the save's);
 * an unknown one is registered and tried once, and a record not yet in place
 * only tells the user where to point it.
 */
export async function connectDomain(calls: DomainCalls, domain: string, edgeHost: string): Promise<DomainOutcome> {
  const known = findDomain(await calls.list(), domain);
  if (known) {
    try {
      await calls.verify(known.id);
    } catch (failure) {
      throw new Error(failureText(failure, 'Could not verify the domain'), { cause: failure });
    }
    return { connected: true };
  }
  const target = (await calls.register(domain)) ?? edgeHost;
  const waiting: DomainOutcome = {
    connected: false,
    message: `Domain registered. Point a CNAME record for ${domain} at ${target}, then click Verify & connect again.`,
  };
  const registered = findDomain(await calls.list(), domain);
  if (!registered) return waiting;
  try {
    await calls.verify(registered.id);
  } catch {
    return waiting;
  }
  return { connected: true };
}
