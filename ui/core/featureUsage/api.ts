import { queryOptions } from '@tanstack/react-query';
import { api, type ApiClient } from '../api/ApiClient';
import { refreshOn } from '../queries/refresh';
import { type FeatureUsageMap, toFeatureUsageMap } from './featureUsage';

export const featureUsageKey = ['feature-usage'] as const;
refreshOn('billingReturn', featureUsageKey);

export async function fetchFeatureUsage(client: ApiClient): Promise<FeatureUsageMap> {
  const answer = await client.get('/user/feature-usage/status');
  return toFeatureUsageMap(answer.data);
}

export const featureUsageQuery = () =>
  queryOptions({ queryKey: featureUsageKey, queryFn: () => fetchFeatureUsage(api) });
