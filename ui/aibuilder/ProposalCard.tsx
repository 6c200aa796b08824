import { Button } from '@mantine/core';
import type { CSSProperties } from 'react';
import type { BuilderProposal } from './api';
import {
  ACTION_LABELS,
  type ProposalAction,
  proposalAction,
  proposalSummary,
  proposalTitle,
  statusColor,
} from './builderRules';

export function ProposalCard({
  proposal,
  acting,
  onAct,
}: {
  proposal: BuilderProposal;
  acting: ProposalAction | null;
  onAct: (action: ProposalAction, proposal: BuilderProposal) => void;
}) {
  const action = proposalAction(proposal);
  const color = statusColor(proposal.status);
  return (
    <li className="pv-ab-proposal">
      <div className="pv-ab-proposal-head">
        <span className="pv-ab-proposal-title">{proposalTitle(proposal)}</span>
        <span className="pv-ab-chip" style={{ '--pv-ab-chip': color, background: `${color}1f` } as CSSProperties}>
          {proposal.status ?? '—'}
        </span>
      </div>
      <p className="pv-ab-proposal-summary">{proposalSummary(proposal)}</p>
      {proposal.riskLevel !== undefined && <p className="pv-ab-risk">Risk: {proposal.riskLevel}</p>}
      {action !== null && (
        <Button
          size="xs"
          className={`pv-ab-action pv-ab-action-${action}`}
          color={action === 'rollback' ? 'red' : undefined}
          loading={acting === action}
          disabled={acting !== null}
          onClick={() => {
            onAct(action, proposal);
          }}
        >
          {ACTION_LABELS[action]}
        </Button>
      )}
    </li>
  );
}
