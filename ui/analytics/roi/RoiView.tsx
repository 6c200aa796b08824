import { IconClockHour4, IconMessages, IconPigMoney } from '@tabler/icons-react';
import { formatThousands } from '../../core/format/numbers';
import '../analytics.css';
import { formatHandleTime, moneyText, roiBadge } from '../figureText';
import { ROI_PERIODS } from '../periods';
import { PeriodMenu } from '../PeriodMenu';
import { StatCard } from '../StatCard';
import { TrendCard } from './TrendCard';
import { useRoi } from './useRoi';

const MISSING = '—';

function Tile({ caption, value }: { caption: string; value: string }) {
  return (
    <section className="pv-an-card pv-an-tile" aria-label={caption}>
      <span className="pv-an-caption">{caption}</span>
      <span className="pv-an-tile-value">{value}</span>
    </section>
  );
}

/** The "roi" view: what the bot saved in a period, in money, agent hours and conversations. */
export default function RoiView() {
  const roi = useRoi();
  const { metrics } = roi;

  if (roi.empty) {
    return (
      <div className="pv-an pv-an-centre">
        <p>Create an agent from the chat sidebar first.</p>
      </div>
    );
  }

  const currency = metrics?.currency ?? 'USD';
  return (
    <div className="pv-an pv-an-roi">
      <header className="pv-an-head">
        <div>
          <h1 className="pv-an-title">ROI &amp; Metrics</h1>
          <p className="pv-an-subtitle">Track the time and money your agents save.</p>
        </div>
        <div className="pv-an-head-actions">
          <PeriodMenu periods={ROI_PERIODS} current={roi.period} onChange={roi.setPeriod} />
        </div>
      </header>
      <div className="pv-an-roi-cards">
        <StatCard
          icon={<IconPigMoney size={18} />}
          caption="ESTIMATED SAVINGS"
          value={metrics?.moneySaved?.value === undefined ? MISSING : moneyText(metrics.moneySaved.value, currency)}
          suffix="this period"
          badge={roiBadge(metrics?.moneySaved)}
        />
        <StatCard
          icon={<IconClockHour4 size={18} />}
          caption="HOURS SAVED"
          value={
            metrics?.hoursSaved?.value === undefined
              ? MISSING
              : `${formatThousands(Math.round(metrics.hoursSaved.value))}h`
          }
          suffix="of agent work"
          badge={roiBadge(metrics?.hoursSaved)}
        />
        <StatCard
          icon={<IconMessages size={18} />}
          caption="CONVERSATIONS HANDLED"
          value={metrics?.totalConversations === undefined ? MISSING : formatThousands(metrics.totalConversations)}
          suffix="by AI"
        />
      </div>
      <div className="pv-an-tiles">
        <Tile
          caption="AVG. HANDLE TIME"
          value={metrics === undefined ? MISSING : formatHandleTime(metrics.avgConversationDuration)}
        />
        <Tile
          caption="DEFLECTION RATE"
          value={metrics?.automationRate?.value === undefined ? MISSING : `${metrics.automationRate.value}%`}
        />
        <Tile
          caption="MESSAGES"
          value={metrics?.totalMessages === undefined ? MISSING : formatThousands(metrics.totalMessages)}
        />
        <Tile
          caption="ACTIVE USERS"
          value={roi.activeUsers === undefined ? MISSING : formatThousands(roi.activeUsers)}
        />
      </div>
      <TrendCard
        trends={roi.trends}
        metricsCurrency={metrics?.currency}
        loading={roi.trendsLoading}
        failed={roi.trendsFailed}
      />
    </div>
  );
}
