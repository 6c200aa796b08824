import type { ComponentType, LazyExoticComponent } from 'react';
import type { ViewId } from '../permissions/views';

/** Headings of the expanded sidebar; null is the unheaded first group. */
export type SidebarSection = null | 'INTERACTIONS' | 'KNOWLEDGE BASE' | 'BOT' | 'VOICE' | 'ADVANCED';

export const SIDEBAR_SECTIONS: readonly SidebarSection[] = [
  null,
  'INTERACTIONS',
  'KNOWLEDGE BASE',
  'BOT',
  'VOICE',
  'ADVANCED',
];

/** What the frame hands every view. */
export interface FrameViewProps {
  /** Opens another view (the frame's guard still applies). */
  navigate: (view: ViewId) => void;
  /** The view's sidebar label, for views that title themselves from it. */
  label: string;
  idleMinutes: number;
  setIdleMinutes: (minutes: number) => void;
}

export interface FrameView {
  id: ViewId;
  label: string;
  /**
   * `sidebar` false: reached from the logo or the account menu only. A sidebar
   * view with no section shows only in the collapsed sidebar (team, billing).
   */
  sidebar: boolean;
  section?: SidebarSection;
  icon?: ComponentType;
  Component: LazyExoticComponent<ComponentType<FrameViewProps>>;
}

/** The collapsed sidebar: every allowed sidebar view, in registry order. */
export function collapsedEntries(registry: readonly FrameView[], allowed: ReadonlySet<ViewId>): FrameView[] {
  return registry.filter((view) => view.sidebar && allowed.has(view.id));
}

/** The expanded sidebar: the sections with at least one allowed view, each listing only its allowed views. */
export function expandedSections(
  registry: readonly FrameView[],
  allowed: ReadonlySet<ViewId>,
): { section: SidebarSection; views: FrameView[] }[] {
  return SIDEBAR_SECTIONS.map((section) => ({
    section,
    views: registry.filter(
      (view) => view.sidebar && view.section !== undefined && view.section === section && allowed.has(view.id),
    ),
  })).filter((group) => group.views.length > 0);
}

/** The logo opens the bot list where allowed, else the account. */
export function logoTarget(allowed: ReadonlySet<ViewId>): ViewId {
  return allowed.has('managebots') ? 'managebots' : 'account';
}
