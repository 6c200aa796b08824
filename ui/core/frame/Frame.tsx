import { useCallback, useMemo, useRef, useState } from 'react';
import { errorText } from '../desktop';
import { QuickPalette } from '../palette/QuickPalette';
import { useShortcuts } from '../palette/useQuickPalette';
import { PAINT_MARKS, usePaintMark } from '../perf/paintMark';
import { usePermissions, useViewGuard } from '../permissions/usePermissions';
import { FALLBACK_VIEW, type ViewId } from '../permissions/views';
import { useSessionStore } from '../session/sessionStore';
import { showToast } from '../toast/toastStore';
import { FrameListeners } from './FrameListeners';
import { Sidebar } from './Sidebar';
import { useRememberedPlace } from './useRememberedPlace';
import { ViewHost } from './ViewHost';
import type { FrameView } from './viewRegistry';

interface FrameProps {
  /** Every view the frame can show; the app root supplies it so core never imports a view. */
  registry: readonly FrameView[];
  idleMinutes: number;
  setIdleMinutes: (minutes: number) => void;
}

/** The signed-in window below the title bar: the sidebar and the one open view. */
export function Frame({ registry, idleMinutes, setIdleMinutes }: FrameProps) {
  const user = useSessionStore((state) => state.user);
  const signOut = useSessionStore((state) => state.signOut);
  const permissions = usePermissions();
  const [view, setView] = useState<ViewId>(FALLBACK_VIEW);
  usePaintMark(PAINT_MARKS.frame);
  useViewGuard(view, setView, permissions);

  // Any view opened on purpose (a click, a shortcut, a conversation link) wins over the remembered one.
  const navigatedRef = useRef(false);
  const navigated = useCallback(() => navigatedRef.current, []);
  const navigate = useCallback((next: ViewId) => {
    navigatedRef.current = true;
    setView(next);
  }, []);
  const restoring = useRememberedPlace(user, view, setView, permissions, navigated);
  const [paletteOpen, setPaletteOpen] = useState(false);
  const openPalette = useCallback(() => {
    setPaletteOpen(true);
  }, []);
  const closePalette = useCallback(() => {
    setPaletteOpen(false);
  }, []);
  useShortcuts(openPalette, navigate);
  const allowed = permissions.allowedViews;
  const paletteViews = useMemo(
    () => registry.filter((entry) => allowed.has(entry.id)).map(({ id, label }) => ({ id, label })),
    [registry, allowed],
  );
  const logOut = () => {
    signOut().catch((failure: unknown) => {
      showToast({ title: 'Could not log out', message: errorText(failure), color: 'red' });
    });
  };

  if (!user) return null;
  const entry = registry.find((candidate) => candidate.id === view);
  // The guard switches away from a view that is not allowed; until it has, show nothing of it.
  // Nor of the default view while the remembered one is being brought back.
  const shown = entry && !restoring && (permissions.loading || permissions.allowedViews.has(view)) ? entry : undefined;
  return (
    <div className="pv-frame">
      <FrameListeners navigate={navigate} />
      <QuickPalette opened={paletteOpen} onClose={closePalette} views={paletteViews} navigate={navigate} />
      <Sidebar
        registry={registry}
        allowed={permissions.allowedViews}
        current={view}
        user={user}
        navigate={navigate}
        onLogOut={logOut}
      />
      <section className="pv-view" aria-label={shown?.label ?? 'View'}>
        {shown && (
          <ViewHost label={shown.label}>
            <shown.Component
              navigate={navigate}
              label={shown.label}
              idleMinutes={idleMinutes}
              setIdleMinutes={setIdleMinutes}
            />
          </ViewHost>
        )}
      </section>
    </div>
  );
}
