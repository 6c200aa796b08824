interface Props {
  /** The first page is on its way. */
  loading: boolean;
  loadingText: string;
  /** The first page failed: nothing to show. */
  failure: string | null;
  retrying: boolean;
  onRetry: () => void;
  /** Loaded, and nothing matched. */
  empty: boolean;
  emptyText: string;
}

/** The line a record table shows instead of rows: loading, failed (with a retry) or empty. */
export function TableState({ loading, loadingText, failure, retrying, onRetry, empty, emptyText }: Props) {
  if (loading) return <div className="pv-table-state">{loadingText}</div>;
  if (failure !== null) {
    return (
      <div className="pv-table-state" role="alert">
        {failure}{' '}
        <button type="button" className="pv-button" disabled={retrying} onClick={onRetry}>
          {retrying ? 'Retrying…' : 'Retry'}
        </button>
      </div>
    );
  }
  if (empty) return <div className="pv-table-state">{emptyText}</div>;
  return null;
}
