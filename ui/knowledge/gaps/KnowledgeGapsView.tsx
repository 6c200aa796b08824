import { Tooltip } from '@mantine/core';
import { useCurrentChatbot } from '../../core/chatbots/useCurrentChatbot';
import { usePermissions } from '../../core/permissions/usePermissions';
import { ViewOnlyBanner } from '../../core/permissions/ViewOnlyBanner';
import '../../core/records/records.css';
import { GapList } from './GapList';
import { GAP_PERIODS } from './gapRules';
import { gapsHeaderLine } from './gapText';
import { GapTiles } from './GapTiles';
import { HealthCard } from './HealthCard';
import { TopicCoverageCard } from './TopicCoverageCard';
import { useKnowledgeGaps } from './useKnowledgeGaps';
import '../knowledge.css';
import './gaps.css';

function Title({ line, children }: { line: string; children?: React.ReactNode }) {
  return (
    <header className="pv-row pv-gap-header">
      <div className="pv-gap-heading">
        <h1 className="pv-kn-title">Knowledge gap detector</h1>
        <p className="pv-muted">{line}</p>
      </div>
      {children}
    </header>
  );
}

function BotGaps({ chatbotId }: { chatbotId: string }) {
  const canAdd = usePermissions().can('qna', 'add');
  const view = useKnowledgeGaps(chatbotId);
  const data = view.analysis.data;
  const period = GAP_PERIODS.find((entry) => entry.days === view.days)?.label ?? '';

  return (
    <>
      <Title line={gapsHeaderLine(view.gaps.length, data?.summary.totalConversations ?? 0)}>
        <div className="pv-row">
          <button type="button" className="pv-button" onClick={view.nextPeriod}>
            {period} <span aria-hidden="true">▾</span>
          </button>
          <Tooltip label="Re-run analysis">
            <button
              type="button"
              className="pv-button pv-gap-rerun"
              aria-label="Re-run analysis"
              // Stays enabled while asking, so the keyboard focus stays on it.
              aria-busy={view.analysis.isFetching}
              onClick={() => void view.rerun()}
            >
              <span aria-hidden="true">⟳</span>
            </button>
          </Tooltip>
        </div>
      </Title>
      {!canAdd && <ViewOnlyBanner />}
      {view.analysis.isPending && (
        <p className="pv-muted" role="status">
          Analyzing conversations for knowledge gaps…
        </p>
      )}
      {data !== undefined && (
        <>
          <GapTiles openCount={view.gaps.length} summary={data.summary} />
          <div className="pv-gap-columns">
            <div className="pv-gap-side">
              <HealthCard overallHealthScore={data.summary.overallHealthScore} openCount={view.gaps.length} />
              <TopicCoverageCard topics={data.topicCoverage} />
            </div>
            <GapList
              chatbotId={chatbotId}
              gaps={view.gaps}
              openGapId={view.openGapId}
              canAdd={canAdd}
              onToggle={view.toggleEditor}
              onClose={view.closeEditor}
            />
          </div>
        </>
      )}
    </>
  );
}

export default function KnowledgeGapsView() {
  const { chatbot, empty } = useCurrentChatbot();
  return (
    <div className="pv-records pv-kn pv-gaps">
      {chatbot !== undefined ? (
        // Keyed by the bot so the period and the open editor start afresh for another bot.
        <BotGaps key={chatbot.id} chatbotId={chatbot.id} />
      ) : (
        <>
          <Title line={gapsHeaderLine(0, 0)} />
          {empty && <p className="pv-muted">Create an agent from the chat sidebar first.</p>}
        </>
      )}
    </div>
  );
}
