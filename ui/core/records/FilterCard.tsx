import type { ReactNode } from 'react';
import { RangeChips, RangeDates } from './DateRangeFilter';
import { SearchField } from './SearchField';
import type { DateRangeFilterState } from './useDateRange';

interface Props {
  title: string;
  description: string;
  period: DateRangeFilterState;
  /** The search field's accessible name; also its placeholder unless `searchPlaceholder` says otherwise. */
  searchLabel: string;
  searchPlaceholder?: string;
  search: string;
  onSearch: (text: string) => void;
  /** Some filter differs from the view's defaults: "Reset filters" is offered. */
  active: boolean;
  onReset: () => void;
  /** Further filters, between the search field and "Reset filters". */
  children?: ReactNode;
}

/** The head card of a record list: its title, the date range, the search and the reset. */
export function FilterCard({
  title,
  description,
  period,
  searchLabel,
  searchPlaceholder,
  search,
  onSearch,
  active,
  onReset,
  children,
}: Props) {
  return (
    <section className="pv-records-card">
      <h2>{title}</h2>
      <span className="pv-muted">{description}</span>
      <RangeChips range={period.range} onRange={period.setRange} />
      <div className="pv-row">
        <RangeDates
          range={period.range}
          start={period.start}
          end={period.end}
          onStart={period.setStart}
          onEnd={period.setEnd}
        />
        <SearchField label={searchLabel} placeholder={searchPlaceholder} value={search} onChange={onSearch} />
        {children}
        <button type="button" className="pv-button" disabled={!active} onClick={onReset}>
          Reset filters
        </button>
      </div>
    </section>
  );
}
