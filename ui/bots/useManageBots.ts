import { useQuery } from '@tanstack/react-query';
import { api } from '../core/api/ApiClient';
import { useFeatureUsage } from '../core/featureUsage/featureUsage';
import { useChatbotList } from '../core/permissions/usePermissions';
import { botKeys, getAccountUsage, getMessageAllocation, getSubscriptionDisplay } from './api';

const USAGE_REFRESH_MS = 60_000;

/** Everything the bot list shows: meters, plan, bots, allocations and plan limits. */
export function useManageBots() {
  const usage = useQuery({
    queryKey: botKeys.userAnalytics,
    queryFn: () => getAccountUsage(api),
    staleTime: USAGE_REFRESH_MS,
    refetchInterval: USAGE_REFRESH_MS,
  });
  const allocation = useQuery({ queryKey: botKeys.messageAllocations, queryFn: () => getMessageAllocation(api) });
  const subscription = useQuery({ queryKey: botKeys.subscriptionDisplay, queryFn: () => getSubscriptionDisplay(api) });
  const bots = useChatbotList();
  const features = useFeatureUsage();
  return { usage, allocation, subscription, bots, features };
}
