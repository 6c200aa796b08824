import { http, HttpResponse } from 'msw';
import { afterEach, beforeEach } from 'vitest';
import { useActiveBotStore } from '../core/activeBot/activeBotStore';
import { config } from '../core/config';
import { useSessionStore } from '../core/session/sessionStore';
import { server } from '../test/server';

export const ACME = { id: '6650a1f0c2d4e8a1b3c5d701', name: 'Acme Support' };
export const NIMBUS = { id: '6650a1f0c2d4e8a1b3c5d702', name: 'Nimbus Sales' };

export const apiUrl = (path: string) => `${config.apiBase}${path}`;

/** An owner signed in with two bots, Acme active. */
export function signInOwnerWithBots() {
  beforeEach(() => {
    useSessionStore.setState({ status: 'authenticated', user: { type: 'BUSINESS_OWNER', email: 'owner@example.com' } });
    useActiveBotStore.getState().setAgent(ACME.id);
    server.use(http.get(apiUrl('/chatbot'), () => HttpResponse.json({ data: { docs: [ACME, NIMBUS] } })));
  });
  afterEach(() => {
    useSessionStore.setState({ status: 'loading', user: null });
  });
}

/** Reads a JSON body the way the handlers record it. */
export async function jsonBody(request: Request): Promise<unknown> {
  return (await request.json()) as unknown;
}
