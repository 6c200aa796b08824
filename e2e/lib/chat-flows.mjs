// Shared facts of the chat flows: the demo bot whose knowledge answers their questions.
export const ACME_SUPPORT = { id: '6650a1f0c2d4e8a1b3c5d701', name: 'Acme Support' };
