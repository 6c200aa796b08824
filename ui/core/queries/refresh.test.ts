import { QueryClient } from '@tanstack/react-query';
import { expect, it } from 'vitest';
import { refreshFor, refreshOn, registeredFor } from './refresh';

it('reloads what the folders registered for an occasion, each key once and as a prefix', () => {
  refreshOn('chatbotSwitch', ['widgets'], ['gadgets', 'b1']);
  refreshOn('chatbotSwitch', ['widgets']);
  expect(registeredFor('chatbotSwitch')).toEqual([['widgets'], ['gadgets', 'b1']]);

  const client = new QueryClient();
  client.setQueryData(['widgets', 'page', 2], 'x');
  client.setQueryData(['other'], 'y');
  void refreshFor(client, 'chatbotSwitch');
  expect(client.getQueryState(['widgets', 'page', 2])?.isInvalidated).toBe(true);
  expect(client.getQueryState(['other'])?.isInvalidated).toBe(false);
  expect(registeredFor('billingReturn')).not.toContainEqual(['widgets']);
});
