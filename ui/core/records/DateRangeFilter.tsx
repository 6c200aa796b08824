import './fieldBox.css';
import { DATE_RANGES, type DateRange } from './dateRanges';

interface Props {
  range: DateRange;
  onRange: (range: DateRange) => void;
  start: string;
  end: string;
  onStart: (value: string) => void;
  onEnd: (value: string) => void;
}

/** The four range chips. */
export function RangeChips({ range, onRange }: Pick<Props, 'range' | 'onRange'>) {
  return (
    <div className="pv-chips" role="radiogroup" aria-label="Date range">
      {DATE_RANGES.map((option) => (
        <button
          key={option}
          type="button"
          role="radio"
          aria-checked={option === range}
          className="pv-range-chip"
          data-active={option === range || undefined}
          onClick={() => {
            onRange(option);
          }}
        >
          {option}
        </button>
      ))}
    </div>
  );
}

/** For "Custom" the two date fields, otherwise the chosen range as a line. */
export function RangeDates({ range, start, end, onStart, onEnd }: Omit<Props, 'onRange'>) {
  if (range !== 'Custom') return <span className="pv-range-line">{`🗓 ${range}`}</span>;
  return (
    <span className="pv-range-dates">
      <label>
        <span className="pv-field-label">Start date</span>
        <input
          type="date"
          className="pv-date"
          value={start}
          onChange={(event) => {
            onStart(event.currentTarget.value);
          }}
        />
      </label>
      <span aria-hidden="true">–</span>
      <label>
        <span className="pv-field-label">End date</span>
        <input
          type="date"
          className="pv-date"
          value={end}
          onChange={(event) => {
            onEnd(event.currentTarget.value);
          }}
        />
      </label>
    </span>
  );
}
