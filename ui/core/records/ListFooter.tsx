interface Props {
  /** "12 leads", "3 of 40 conversations"… */
  countText: string;
  hasMore: boolean;
  loadingMore: boolean;
  /** The last "Load more" failed: the rows shown stay, and it can be tried again. */
  loadMoreFailed: boolean;
  onLoadMore: () => void;
}

/** Under a record table: how many there are, and "Load more" while the server has more. */
export function ListFooter({ countText, hasMore, loadingMore, loadMoreFailed, onLoadMore }: Props) {
  const offered = hasMore || loadMoreFailed;
  return (
    <div className="pv-row">
      <span className="pv-muted">{countText}</span>
      <span className="pv-spacer" />
      {loadMoreFailed && !loadingMore && (
        <span className="pv-load-more-error" role="alert">
          Couldn’t load more.
        </span>
      )}
      {offered && (
        <button type="button" className="pv-button" disabled={loadingMore} onClick={onLoadMore}>
          {loadingMore ? 'Loading…' : loadMoreFailed ? 'Try again' : 'Load more'}
        </button>
      )}
    </div>
  );
}
