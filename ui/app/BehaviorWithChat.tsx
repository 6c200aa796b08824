import '../conversations/chat/chat.css';
import { ChatPanel } from '../conversations/chat/ChatPanel';
import type { FrameViewProps } from '../core/frame/viewRegistry';
import BehaviorView from '../tuning/BehaviorView';

/** The tune-bot view with the live chat panel in its slot: the app composes what two features make. */
export default function BehaviorWithChat(props: FrameViewProps) {
  return (
    <BehaviorView
      {...props}
      chatPanel={(chatbot) => <ChatPanel key={chatbot.id} agent={chatbot} variant="default" />}
    />
  );
}
