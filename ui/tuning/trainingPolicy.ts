export type TrainingPolicy = 'NO_TRAINING' | 'UNKNOWN' | 'TRAINS';

/** A provider's training policy as the badge shows it; anything unclassified is unknown. */
export function normalizeTrainingPolicy(text: string | null | undefined): TrainingPolicy {
  const policy = (text ?? '').toUpperCase();
  return policy === 'NO_TRAINING' || policy === 'TRAINS' ? policy : 'UNKNOWN';
}

export interface PolicyLook {
  label: string;
  colour: string;
  background: string;
  explanation: string;
}

/** In the order the privacy dialog explains them. */
export const TRAINING_POLICIES: readonly [TrainingPolicy, PolicyLook][] = [
  [
    'NO_TRAINING',
    {
      label: 'No-training',
      colour: '#0CA678',
      background: 'rgba(12,166,120,.12)',
      explanation:
        'Routed through a backend (e.g., AWS Bedrock) that contractually does not use your prompts or responses to train this model.',
    },
  ],
  [
    'UNKNOWN',
    {
      label: 'Pending review',
      colour: '#B8860B',
      background: 'rgba(247,183,49,.16)',
      explanation: "This provider's training policy hasn't been classified yet. Treat as if it may train on your data.",
    },
  ],
  [
    'TRAINS',
    {
      label: 'May train',
      colour: '#D92D20',
      background: 'rgba(217,45,32,.12)',
      explanation: 'This provider may use your prompts and responses to train the underlying model.',
    },
  ],
];

export function policyLook(policy: TrainingPolicy): PolicyLook {
  for (const [key, look] of TRAINING_POLICIES) if (key === policy) return look;
  throw new Error(`No look for ${policy}`);
}
