import { Switch } from '@mantine/core';
import { useMutation, useQueryClient } from '@tanstack/react-query';
import { useState } from 'react';
import { useActiveBotStore } from '../../core/activeBot/activeBotStore';
import { api } from '../../core/api/ApiClient';
import { usePermissions } from '../../core/permissions/usePermissions';
import { failureText } from '../../core/api/failureText';
import { RecipientsButton } from '../recipients/RecipientsButton';
import { useCurrentChatbot } from '../../core/chatbots/useCurrentChatbot';
import type { RecordViewProps } from '../recipients/viewProps';
import { SearchField } from '../../core/records/SearchField';
import '../../core/records/records.css';
import './handoff.css';
import {
  changeHandoffStatus,
  handoffAnalyticsKey,
  handoffListsOf,
  type HandoffStatus,
  handoffSettingsKey,
  switchHandoff,
} from './api';
import { CancelDialog } from './CancelDialog';
import { HandoffDetail } from './HandoffDetail';
import {
  emptyListText,
  groupHandoffs,
  handoffSubtitle,
  requestTime,
  requestTexts,
  settleSelection,
  STATE_LOOK,
  STATUS_FILTERS,
} from './handoffRules';
import { useHandoffInbox } from './useHandoffInbox';
import { SelectField } from '../../core/records/SelectField';

export default function HandoffView({ navigate }: RecordViewProps) {
  const { chatbot } = useCurrentChatbot();
  const chatbotId = chatbot?.id;
  const canEdit = usePermissions().can('chatLogs', 'edit');
  const queryClient = useQueryClient();

  const [search, setSearch] = useState('');
  const [status, setStatus] = useState('');
  const [selectedId, setSelectedId] = useState<string | null>(null);
  const [cancelling, setCancelling] = useState<string | null>(null);
  const [note, setNote] = useState('');
  const [error, setError] = useState('');

  const { list, analytics, settings } = useHandoffInbox(chatbotId, search, status, selectedId);
  const requests = list.data ?? [];
  // The first request stands in while nothing listed is picked.
  const settled = settleSelection(requests, selectedId);
  const selected = requests.find((request) => request.id === settled);

  const change = useMutation({
    mutationFn: (input: { id: string; status: HandoffStatus; note?: string }) =>
      changeHandoffStatus(api, input.id, input.status, input.note),
    onSuccess: async () => {
      setCancelling(null);
      setNote('');
      setError('');
      await Promise.all([
        queryClient.invalidateQueries({ queryKey: handoffListsOf(chatbotId ?? '') }),
        queryClient.invalidateQueries({ queryKey: handoffAnalyticsKey(chatbotId ?? '') }),
      ]);
    },
    onError: (failure) => {
      setError(failureText(failure, 'Could not update the request'));
    },
  });

  const toggle = useMutation({
    mutationFn: (enabled: boolean) => switchHandoff(api, chatbotId ?? '', enabled),
    onSuccess: async () => {
      await queryClient.invalidateQueries({ queryKey: handoffSettingsKey(chatbotId ?? '') });
    },
    onError: (failure) => {
      setError(failureText(failure, 'Could not update handoff settings'));
    },
  });

  const openConversation = (conversationId: string) => {
    const store = useActiveBotStore.getState();
    store.setAgent(chatbotId ?? null);
    store.setConversation(conversationId);
    navigate('chat');
  };

  const filtered = search !== '' || status !== '';
  const enabled = settings.data?.handoffEnabled === true;

  return (
    <div className="pv-records">
      <header className="pv-row">
        <div>
          <h2 style={{ margin: 0 }}>Human handoff</h2>
          <span className="pv-muted">{handoffSubtitle(analytics.data)}</span>
        </div>
        <span className="pv-spacer" />
        <RecipientsButton
          chatbotId={chatbotId}
          type="HANDOFF"
          label="👥 Recipients"
          description="Handoff alerts are emailed to these addresses when a visitor asks for a human."
        />
        <Switch
          label="Handoff enabled"
          checked={enabled}
          onChange={(event) => {
            // Without the right the switch stays as stored.
            if (!canEdit || chatbotId === undefined) return;
            toggle.mutate(event.currentTarget.checked);
          }}
        />
      </header>
      {error !== '' && cancelling === null && (
        <div className="pv-error-strip" role="alert">
          {error}
        </div>
      )}
      <div className="pv-handoff">
        <aside className="pv-handoff-list">
          <SearchField
            label="Search handoff requests"
            placeholder="Search requests"
            value={search}
            onChange={setSearch}
          />
          <SelectField label="Filter by status" value={status} onChange={setStatus} options={STATUS_FILTERS} />
          {list.isPending && chatbotId !== undefined && <span className="pv-muted">Loading…</span>}
          {list.isSuccess && requests.length === 0 && <span className="pv-muted">{emptyListText(filtered)}</span>}
          {groupHandoffs(requests).map((group) => (
            <section key={group.heading} aria-label={group.heading}>
              <h3 className="pv-field-label">{`${group.heading} (${group.requests.length})`}</h3>
              {group.requests.map((request) => (
                <button
                  key={request.id}
                  type="button"
                  className="pv-handoff-row"
                  aria-current={request.id === settled}
                  onClick={() => {
                    setSelectedId(request.id);
                  }}
                >
                  <span>
                    <span
                      className="pv-state-dot"
                      style={{ background: STATE_LOOK[request.status].color }}
                      aria-hidden="true"
                    />
                    <strong>{requestTexts(request).rowName}</strong>{' '}
                    <span className="pv-muted">{requestTime(request.createdAt)}</span>
                  </span>
                  <span className="pv-muted pv-ellipsis">{requestTexts(request).rowMessage}</span>
                </button>
              ))}
            </section>
          ))}
        </aside>
        {selected ? (
          <HandoffDetail
            request={selected}
            canEdit={canEdit}
            busy={change.isPending}
            onStatus={(next) => {
              change.mutate({ id: selected.id, status: next });
            }}
            onCancel={() => {
              setNote('');
              setError('');
              setCancelling(selected.id);
            }}
            onOpenConversation={openConversation}
          />
        ) : (
          <p className="pv-muted">Select a request to view its details.</p>
        )}
      </div>
      <CancelDialog
        opened={cancelling !== null}
        note={note}
        onNote={setNote}
        pending={change.isPending}
        error={cancelling !== null ? error : ''}
        onKeep={() => {
          setCancelling(null);
          setError('');
        }}
        onCancelRequest={(trimmed) => {
          if (cancelling !== null) change.mutate({ id: cancelling, status: 'CANCELLED', note: trimmed });
        }}
      />
    </div>
  );
}
