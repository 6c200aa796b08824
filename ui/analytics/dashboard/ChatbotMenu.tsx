import { Menu } from '@mantine/core';
import { botAvatarColor, botInitials } from '../../core/chatbots/avatar';
import type { Chatbot } from '../../core/chatbots/chatbot';

interface Props {
  current: Chatbot;
  position: number;
  chatbots: readonly Chatbot[];
  onChoose: (chatbotId: string) => void;
}

/** The shown bot, and a menu that makes another one the bot of every view. */
export function ChatbotMenu({ current, position, chatbots, onChoose }: Props) {
  return (
    <Menu position="bottom-end" width={220}>
      <Menu.Target>
        <button type="button" className="pv-an-button pv-an-bot" title="Switch agent">
          <span className="pv-an-avatar" style={{ background: botAvatarColor(position) }} aria-hidden="true">
            {botInitials(current.name)}
          </span>
          <span className="pv-an-bot-text">
            <span className="pv-an-bot-name">{current.name}</span>
            <span className="pv-an-active">● Active</span>
          </span>
          <span aria-hidden="true">▾</span>
        </button>
      </Menu.Target>
      <Menu.Dropdown>
        {chatbots.map((chatbot) => (
          <Menu.Item
            key={chatbot.id}
            onClick={() => {
              onChoose(chatbot.id);
            }}
          >
            {chatbot.id === current.id ? <b>{chatbot.name}</b> : chatbot.name}
          </Menu.Item>
        ))}
      </Menu.Dropdown>
    </Menu>
  );
}
