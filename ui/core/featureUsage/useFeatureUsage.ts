import { useQuery } from '@tanstack/react-query';
import { useSessionStore } from '../session/sessionStore';
import { featureUsageQuery } from './api';

/** The account's feature usage; never fetched for team members. */
export function useFeatureUsage() {
  const isTeamMember = useSessionStore((state) => state.user?.type === 'TEAM_MEMBER');
  return useQuery({ ...featureUsageQuery(), enabled: !isTeamMember });
}
