import { useQuery } from '@tanstack/react-query';
import { messageAllocationQuery } from '../core/chatbots/api';
import { useFeatureUsage } from '../core/featureUsage/useFeatureUsage';
import { useChatbotList } from '../core/permissions/usePermissions';
import { accountUsageQuery, subscriptionDisplayQuery } from './api';

/** Everything the bot list shows: meters, plan, bots, allocations and plan limits. */
export function useManageBots() {
  const usage = useQuery(accountUsageQuery());
  const allocation = useQuery(messageAllocationQuery());
  const subscription = useQuery(subscriptionDisplayQuery());
  const chatbots = useChatbotList();
  const features = useFeatureUsage();
  return { usage, allocation, subscription, chatbots, features };
}
