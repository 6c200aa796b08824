import './chat.css';
import { useEffect } from 'react';
import { useActiveBotStore } from '../../core/activeBot/activeBotStore';
import { pickCurrentChatbot } from '../../core/chatbots/currentBot';
import { useChatbotList, usePermissions } from '../../core/permissions/usePermissions';
import { ChatPanel } from './ChatPanel';
import { ConversationInbox } from './ConversationInbox';
import { SourcesPanel } from './SourcesPanel';
import { ThreadList } from './ThreadList';

/** The "chat" view: conversations on the left, the chat in the middle, sources on the right. */
export default function ChatView() {
  const permissions = usePermissions();
  const chatbots = useChatbotList();
  const agentId = useActiveBotStore((s) => s.agentId);
  const setAgent = useActiveBotStore((s) => s.setAgent);
  const list = chatbots.data;
  const current = list?.find((chatbot) => chatbot.id === agentId);
  const first = list?.[0];

  // Both lists start on the first chatbot while none is chosen.
  useEffect(() => {
    if (agentId === null && first !== undefined) setAgent(first.id);
  }, [agentId, first, setAgent]);

  const member = permissions.isTeamMember;
  // The centre needs the chosen bot itself; the lists fall back to the first bot, so a
  // chosen bot that has gone can still be switched away from.
  const shown = current ?? (agentId === null ? first : undefined);
  const listed = pickCurrentChatbot(list, agentId);
  return (
    <div className="pv-chat-view">
      {member ? (
        <ThreadList chatbots={list} loading={chatbots.isLoading} current={listed} />
      ) : (
        <ConversationInbox
          chatbots={list}
          loading={chatbots.isLoading}
          failed={chatbots.isError}
          current={listed}
          canCreateChatbot={permissions.adminCan('chatbotCreation')}
        />
      )}
      <main className="pv-chat-center">
        {shown ? (
          <ChatPanel key={shown.id} agent={shown} variant={member ? 'minimal' : 'default'} takesRequests />
        ) : (
          <div className="pv-center-line">
            {chatbots.isLoading ? 'Loading…' : 'No agents yet — ask your account owner for access.'}
          </div>
        )}
      </main>
      {!member && shown && <SourcesPanel chatbotId={shown.id} />}
    </div>
  );
}
