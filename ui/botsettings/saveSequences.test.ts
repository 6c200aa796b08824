import { describe, expect, it } from 'vitest';
import { ApiError } from '../core/api/ApiError';
import type { BrandedDomain } from './api';
import { connectDomain, saveAccess } from './saveSequences';

function recordingAccessCalls(failOn?: string) {
  const calls: string[] = [];
  const step = (label: string) => () => {
    calls.push(label);
    return label === failOn ? Promise.reject(new Error(`${label} refused`)) : Promise.resolve();
  };
  return {
    calls,
    api: {
      rename: (name: string, isPublic: boolean) => step(`rename ${name} ${isPublic ? 'public' : 'private'}`)(),
      add: (email: string) => step(`add ${email}`)(),
      remove: (email: string) => step(`remove ${email}`)(),
      toggle: (enabled: boolean) => step(`toggle ${enabled ? 'on' : 'off'}`)(),
    },
  };
}

const plan = { adds: ['a@x.com', 'b@x.com'], removes: ['old@x.com'], whitelistEnabled: true };

describe('saveAccess', () => {
  it('sends visibility, then the adds, the removes and the switch, one after another', async () => {
    const { calls, api } = recordingAccessCalls();
    await saveAccess(api, { name: 'Acme', isPublic: false, plan });
    expect(calls).toEqual(['rename Acme private', 'add a@x.com', 'add b@x.com', 'remove old@x.com', 'toggle on']);
  });

  it('stops at the failing step and reports it', async () => {
    const { calls, api } = recordingAccessCalls('add b@x.com');
    await expect(saveAccess(api, { name: 'Acme', isPublic: false, plan })).rejects.toThrow('add b@x.com refused');
    expect(calls).toEqual(['rename Acme private', 'add a@x.com', 'add b@x.com']);
  });

  it('leaves the whitelist alone for a public bot', async () => {
    const { calls, api } = recordingAccessCalls();
    await saveAccess(api, { name: 'Acme', isPublic: true, plan });
    expect(calls).toEqual(['rename Acme public']);
  });
});

describe('connectDomain', () => {
  function domainCalls(options: { known?: BrandedDomain[]; verifyFails?: boolean; target?: string }) {
    const stored: BrandedDomain[] = [...(options.known ?? [])];
    const calls: string[] = [];
    return {
      calls,
      api: {
        list: () => Promise.resolve([...stored]),
        register: (domain: string) => {
          calls.push(`register ${domain}`);
          stored.push({ id: 'new', fullDomain: domain });
          return Promise.resolve(options.target);
        },
        verify: (id: string) => {
          calls.push(`verify ${id}`);
          return options.verifyFails ? Promise.reject(new ApiError('No CNAME record yet', 400, {})) : Promise.resolve();
        },
      },
    };
  }

  it('registers an unknown domain and, while its record is missing, says where to point it', async () => {
    const { calls, api } = domainCalls({ verifyFails: true, target: 'edge.example.net' });
    await expect(connectDomain(api, 'chat.acme.com', 'edge.fallback')).resolves.toEqual({
      connected: false,
      message:
        'Domain registered. Point a CNAME record for chat.acme.com at edge.example.net, then click Verify & connect again.',
    });
    expect(calls).toEqual(['register chat.acme.com', 'verify new']);
  });

  it('falls back to the edge host when the service names no target', async () => {
    const { api } = domainCalls({ verifyFails: true });
    const outcome = await connectDomain(api, 'chat.acme.com', 'edge.fallback');
    expect(outcome.connected ? '' : outcome.message).toContain(' at edge.fallback, ');
  });

  it('verifies a known domain, whatever its case, and connects it', async () => {
    const { calls, api } = domainCalls({ known: [{ id: 'd1', fullDomain: 'Chat.Acme.com' }] });
    await expect(connectDomain(api, 'chat.acme.com', 'edge')).resolves.toEqual({ connected: true });
    expect(calls).toEqual(['verify d1']);
  });

  it('a known domain that fails to verify fails the save with the service’s words', async () => {
    const { api } = domainCalls({ known: [{ id: 'd1', fullDomain: 'chat.acme.com' }], verifyFails: true });
    await expect(connectDomain(api, 'chat.acme.com', 'edge')).rejects.toThrow('No CNAME record yet');
  });
});
