/** A conversation identifier: exactly 24 hexadecimal digits, either case. */
export function isConversationId(payload: unknown): payload is string {
  return typeof payload === 'string' && /^[0-9a-fA-F]{24}$/.test(payload);
}

export const DEEP_LINK_CONVERSATION_EVENT = 'deep-link:conversation';
