import '@mantine/core/styles/ModalBase.css';
import '@mantine/core/styles/Modal.css';
import '@mantine/core/styles/Overlay.css';
import './bots.css';
import { Button } from '@mantine/core';
import { useState } from 'react';
import { useActiveBotStore } from '../core/activeBot/activeBotStore';
import type { Chatbot } from '../core/chatbots/chatbot';
import { CreateChatbotDialog } from '../core/chatbots/CreateChatbotDialog';
import { canAddChatbot, poolOf } from '../core/chatbots/creation';
import type { FrameViewProps } from '../core/frame/viewRegistry';
import { usePermissions } from '../core/permissions/usePermissions';
import { showToast } from '../core/toast/toastStore';
import { chatbotAllocation } from './allocation';
import { ChatbotCard } from './ChatbotCard';
import { MessageLimitDialog } from './MessageLimitDialog';
import { PlanTile } from './PlanTile';
import { UsageMeterCard } from './UsageMeterCard';
import { useManageBots } from './useManageBots';

/** The account's bots: usage meters, plan, one card per bot, and the create and allocation dialogs. */
export default function ManageBotsView({ navigate }: FrameViewProps) {
  const { usage, allocation, subscription, chatbots, features } = useManageBots();
  const permissions = usePermissions();
  const setAgent = useActiveBotStore((state) => state.setAgent);
  const [createOpen, setCreateOpen] = useState(false);
  const [limitChatbot, setLimitChatbot] = useState<Chatbot | null>(null);
  const onCreated = (id: string | undefined, name: string) => {
    setCreateOpen(false);
    showToast({ title: 'Chatbot Created', message: `${name} is ready. Add knowledge to train it.`, color: 'green' });
    if (id !== undefined) {
      setAgent(id);
      navigate('knowledge');
    }
  };
  const pool = poolOf(allocation.data);
  const canCreate = permissions.adminCan('chatbotCreation');

  const openCreate = () => {
    if (!canAddChatbot(features.data)) {
      showToast({
        title: 'Chatbot Limit Reached',
        message: 'Please upgrade your plan or purchase add-ons to create more chatbots.',
        color: 'red',
      });
      return;
    }
    setCreateOpen(true);
  };
  const createButton = canCreate && (
    <Button onClick={openCreate} className="pv-create-button">
      + Create Chatbot
    </Button>
  );

  const u = usage.data;
  const meterLoading = usage.isPending;
  const list = chatbots.data ?? [];
  const limitShare = limitChatbot ? chatbotAllocation(allocation.data, limitChatbot.id) : undefined;

  return (
    <div className="pv-page">
      <header className="pv-page-head">
        <div>
          <h1 className="pv-page-title">Manage Bots</h1>
          <p className="pv-page-subtitle">Manage and create your AI bots effortlessly.</p>
        </div>
        {createButton}
      </header>

      <div className="pv-meter-row">
        <UsageMeterCard
          title="Message Consumed"
          used={u?.messagesConsumed?.used}
          limit={u?.messagesConsumed?.total}
          percentage={u?.messagesConsumed?.percentage}
          unlimited={u?.messagesConsumed?.isUnlimited === true || u?.messagesConsumed?.total === -1}
          loading={meterLoading}
        />
        <UsageMeterCard
          title="Message Allocated"
          used={u?.messagesAllocated?.allocated}
          limit={u?.messagesAllocated?.total}
          percentage={u?.messagesAllocated?.percentage}
          unlimited={u?.messagesAllocated?.isUnlimited === true || u?.messagesAllocated?.total === -1}
          loading={meterLoading}
        />
        <UsageMeterCard
          title="Active Bots"
          used={u?.activeBots?.active}
          limit={u?.activeBots?.total}
          percentage={u?.activeBots?.percentage}
          unlimited={u?.activeBots?.isUnlimited === true || u?.activeBots?.total === -1}
          loading={meterLoading}
        />
        <UsageMeterCard
          title="Training Characters"
          used={u?.trainingCharacters?.current}
          limit={u?.trainingCharacters?.total}
          percentage={u?.trainingCharacters?.percentage}
          unlimited={u?.trainingCharacters?.total === -1}
          loading={meterLoading}
        />
        <PlanTile
          subscription={subscription.data}
          onUpgrade={() => {
            navigate('billing');
          }}
        />
      </div>

      {chatbots.isPending ? (
        <p className="pv-bots-loading" role="status">
          Loading your bots…
        </p>
      ) : list.length === 0 ? (
        <section className="pv-bots-empty">
          <h2>No Bots Available</h2>
          <p>Create your first chatbot and start exploring</p>
          {createButton}
        </section>
      ) : (
        <div className="pv-bot-grid">
          {list.map((chatbot, position) => {
            const share = chatbotAllocation(allocation.data, chatbot.id);
            return (
              <ChatbotCard
                key={chatbot.id}
                chatbot={chatbot}
                position={position}
                messages={share.present ? share : undefined}
                onOpen={(opened) => {
                  setAgent(opened.id);
                  navigate('chat');
                }}
                onEditLimit={setLimitChatbot}
              />
            );
          })}
        </div>
      )}

      <CreateChatbotDialog
        opened={createOpen}
        onClose={() => {
          setCreateOpen(false);
        }}
        onCreated={onCreated}
      />
      {limitChatbot && limitShare && (
        <MessageLimitDialog
          key={limitChatbot.id}
          chatbot={limitChatbot}
          used={limitShare.used}
          limit={limitShare.limit}
          pool={pool}
          onClose={() => {
            setLimitChatbot(null);
          }}
        />
      )}
    </div>
  );
}
