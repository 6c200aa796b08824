import { IconClockHour4, IconMessages, IconSchool, IconUsers } from '@tabler/icons-react';
import type { ReactNode } from 'react';
import type { Chatbot } from '../../core/chatbots/chatbot';
import type { FrameViewProps } from '../../core/frame/viewRegistry';
import '../analytics.css';
import { countText, dashboardBadge, messagesSuffix, trainingSuffix } from '../figureText';
import { ANALYTICS_PERIODS } from '../periods';
import { PeriodMenu } from '../PeriodMenu';
import { StatCard } from '../StatCard';
import { ActivityCard } from './ActivityCard';
import { ChatbotMenu } from './ChatbotMenu';
import { useDashboard } from './useDashboard';

export interface DashboardViewProps extends FrameViewProps {
  /**
   * The live chat beside the figures, handed in by the app (the chat panel
   * belongs to another feature); called again for each bot.
   */
  chatPanel?: (chatbot: Chatbot) => ReactNode;
}

/** The "dashboard" view: one bot's headline figures and activity for a period, beside a live chat with it. */
export default function DashboardView({ navigate, chatPanel }: DashboardViewProps) {
  const board = useDashboard();
  const { chatbot, figures } = board;

  if (board.empty) {
    return (
      <div className="pv-an pv-an-dashboard">
        <p className="pv-an-welcome">
          {`Welcome${board.firstName ? `, ${board.firstName}` : ''} — create an agent from the chat sidebar to see its statistics here.`}
        </p>
      </div>
    );
  }

  return (
    <div className="pv-an pv-an-dashboard">
      <header className="pv-an-head">
        <div>
          <h1 className="pv-an-title">Dashboard</h1>
          <p className="pv-an-subtitle">Manage and view your AI agents&apos; statistics.</p>
        </div>
        {chatbot && (
          <div className="pv-an-head-actions">
            <ChatbotMenu
              current={chatbot}
              position={board.position}
              chatbots={board.chatbots}
              onChoose={board.setAgent}
            />
            <PeriodMenu periods={ANALYTICS_PERIODS} current={board.period} onChange={board.setPeriod} accessibleName />
          </div>
        )}
      </header>
      {chatbot && (
        <div className="pv-an-dashboard-grid">
          <div className="pv-an-dashboard-main">
            <div className="pv-an-stats">
              <StatCard
                icon={<IconUsers size={18} />}
                caption="TOTAL ACTIVE USERS"
                value={countText(figures?.totalActiveUsers?.count)}
                badge={dashboardBadge(figures?.totalActiveUsers)}
              />
              <StatCard
                icon={<IconClockHour4 size={18} />}
                caption="TOTAL TIME USED"
                value={figures?.totalTimeUsed?.formatted ?? '0h 0m'}
                badge={dashboardBadge(figures?.totalTimeUsed)}
              />
              <StatCard
                icon={<IconMessages size={18} />}
                caption="MESSAGES USED"
                value={countText(figures?.messagesUsed?.used)}
                suffix={messagesSuffix(figures?.messagesUsed?.total, board.usage)}
                badge={dashboardBadge(figures?.messagesUsed)}
              />
              <StatCard
                icon={<IconSchool size={18} />}
                caption="TRAININGS (CHARACTERS)"
                value={countText(figures?.trainingCharacters?.current)}
                suffix={trainingSuffix(figures?.trainingCharacters?.total)}
                badge={dashboardBadge(figures?.trainingCharacters)}
              />
            </div>
            <ActivityCard
              points={figures?.activityChart ?? []}
              period={board.period}
              loading={board.loading}
              onViewChatLogs={() => {
                navigate('history');
              }}
            />
          </div>
          <aside className="pv-an-chat" aria-label={`Chat with ${chatbot.name}`}>
            {chatPanel?.(chatbot)}
          </aside>
        </div>
      )}
    </div>
  );
}
