import { http, HttpResponse } from 'msw';
import { afterEach, beforeEach } from 'vitest';
import { useActiveBotStore } from '../core/activeBot/activeBotStore';
import { config } from '../core/config';
import { useSessionStore } from '../core/session/sessionStore';
import { server } from '../test/server';

export const ACME = { id: '6650a1f0c2d4e8a1b3c5d701', name: 'Acme Support' };
export const NIMBUS = { id: '6650a1f0c2d4e8a1b3c5d702', name: 'Nimbus Sales' };

export const apiUrl = (path: string) => `${config.apiBase}${path}`;

/** An owner named Olivia signed in with two bots, none chosen yet; no feature usage unless a test serves it. */
export function signInOwnerWithBots() {
  beforeEach(() => {
    useSessionStore.setState({
      status: 'authenticated',
      user: { type: 'BUSINESS_OWNER', email: 'owner@example.com', firstName: 'Olivia' },
    });
    useActiveBotStore.setState({ agentId: null });
    server.use(
      http.get(apiUrl('/chatbot'), () => HttpResponse.json({ data: { docs: [ACME, NIMBUS] } })),
      http.get(apiUrl('/user/feature-usage/status'), () => HttpResponse.json({ data: { featureUsage: [] } })),
    );
  });
  afterEach(() => {
    useSessionStore.setState({ status: 'loading', user: null });
  });
}
