import { formatThousands } from '../../core/format/numbers';
import type { KnowledgeGap } from './api';

/** The line under the title; both counts read 0 until the analysis arrives. */
export function gapsHeaderLine(openCount: number, totalConversations: number): string {
  return `Find and fix gaps in your agents' knowledge — detected ${openCount} gaps from ${formatThousands(totalConversations)} conversations.`;
}

export function askedLine(gap: KnowledgeGap): string {
  const why =
    gap.detectionReason !== undefined && gap.detectionReason !== ''
      ? gap.detectionReason
      : `detected ${gap.detectedAt !== undefined ? new Date(gap.detectedAt).toLocaleDateString() : '—'}`;
  return `Asked ${gap.occurrences ?? 0}× · ${why}`;
}

export function healthSentence(openCount: number): string {
  return openCount === 0
    ? 'Your knowledge base answers everything in this period.'
    : `Your knowledge base answers nearly everything — ${openCount} questions need attention.`;
}
