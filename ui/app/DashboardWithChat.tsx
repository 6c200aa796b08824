import '../conversations/chat/chat.css';
import DashboardView from '../analytics/dashboard/DashboardView';
import { ChatPanel } from '../conversations/chat/ChatPanel';
import type { FrameViewProps } from '../core/frame/viewRegistry';

/** The dashboard with the live chat panel in its slot: the app composes what two features make. */
export default function DashboardWithChat(props: FrameViewProps) {
  return (
    <DashboardView
      {...props}
      chatPanel={(chatbot) => <ChatPanel key={chatbot.id} agent={chatbot} variant="default" />}
    />
  );
}
