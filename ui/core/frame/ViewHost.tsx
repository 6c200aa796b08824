import { Button, Loader } from '@mantine/core';
import { Component, type ReactNode, Suspense } from 'react';

interface BoundaryState {
  failed: boolean;
}

/** Keeps a view that fails to load or render from taking the whole window down. */
class ViewErrorBoundary extends Component<{ children: ReactNode; label: string }, BoundaryState> {
  override state: BoundaryState = { failed: false };

  static getDerivedStateFromError(): BoundaryState {
    return { failed: true };
  }

  override render() {
    if (!this.state.failed) return this.props.children;
    return (
      <div className="pv-center">
        <div className="pv-view-error" role="alert">
          <p>{`${this.props.label} could not be shown.`}</p>
          <Button
            variant="default"
            onClick={() => {
              this.setState({ failed: false });
            }}
          >
            Try again
          </Button>
        </div>
      </div>
    );
  }
}

/** One view, loaded lazily, with a spinner while its code arrives. */
export function ViewHost({ label, children }: { label: string; children: ReactNode }) {
  return (
    <ViewErrorBoundary key={label} label={label}>
      <Suspense
        fallback={
          <div className="pv-center">
            <Loader aria-label="Loading view" />
          </div>
        }
      >
        {children}
      </Suspense>
    </ViewErrorBoundary>
  );
}
