import { Menu } from '@mantine/core';
import type { ChatPanelState } from './useChatPanel';

/** The "⋮" menu; the kit's menu closes itself before each action runs. */
export function ChatMenu({ panel }: { panel: ChatPanelState }) {
  const none = panel.conversationId === null;
  return (
    <Menu position="top-end" withinPortal={false}>
      <Menu.Target>
        <button type="button" className="pv-tool" title="More options" aria-label="More options">
          ⋮
        </button>
      </Menu.Target>
      <Menu.Dropdown>
        <Menu.Item onClick={panel.startNewChat}>Start New Chat</Menu.Item>
        <Menu.Item disabled={none} onClick={() => void panel.togglePinned()}>
          {panel.pinned ? 'Unpin Chat' : 'Pin Chat'}
        </Menu.Item>
        <Menu.Label>COLLABORATE</Menu.Label>
        <Menu.Item disabled={none} onClick={() => void panel.share()}>
          Share Conversation
        </Menu.Item>
        <Menu.Item disabled={none} onClick={() => void panel.teamChat()}>
          Team Chat
        </Menu.Item>
        <Menu.Divider />
        <Menu.Item color="red" onClick={() => void panel.clearConversation()}>
          Clear Conversation
        </Menu.Item>
      </Menu.Dropdown>
    </Menu>
  );
}

export function ModelSwitcher({ panel }: { panel: ChatPanelState }) {
  const { offered, currentModelId, currentModelName, switching, switchModel } = panel.models;
  return (
    <Menu position="top-start" withinPortal={false}>
      <Menu.Target>
        <button
          type="button"
          className="pv-tool pv-model"
          title="Switch AI model"
          disabled={switching || offered.length === 0}
        >
          {switching ? 'Switching…' : currentModelName} ▾
        </button>
      </Menu.Target>
      <Menu.Dropdown>
        {offered.map((model) => (
          <Menu.Item key={model.id} onClick={() => void switchModel(model.id)}>
            {model.id === currentModelId ? '✓ ' : ''}
            {model.name}
          </Menu.Item>
        ))}
      </Menu.Dropdown>
    </Menu>
  );
}
