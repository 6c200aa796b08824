import {
  createTheme,
  type DefaultMantineColor,
  type MantineColorSchemeManager,
  type MantineColorsTuple,
} from '@mantine/core';
import { rememberDialogOpeners, returnFocusAfterDialog } from '../a11y/dialogOpener';
import { colorScales, type ProductColor } from './colors';
import { useThemeStore } from './themeStore';

declare module '@mantine/core' {
  export interface MantineThemeColorsOverride {
    colors: Record<DefaultMantineColor | ProductColor, MantineColorsTuple>;
  }
}

/**
 * Drop-downs (menus, popovers, select lists) and dialogs take the product's
 * surface tokens through these class names; styles/kit.css holds the rules.
 * Plain component names keep the components themselves out of this module.
 */
const dropdown = { classNames: { dropdown: 'pv-dropdown' } };

// The desktop's own sans-serif face. Every family in a list that the system
// lacks costs WebKitGTK a fontconfig fallback search per size and weight on
// the first layout: a long cross-platform list made the sign-in screen's first
// layout about 110 ms slower.
const fontFamily = 'sans-serif';

// Wherever the kit's dialogs are used, focus finds its way back to what opened them.
if (typeof document !== 'undefined') rememberDialogOpeners(document);

export const mantineTheme = createTheme({
  primaryColor: 'primary',
  // 600 (#004790) in the light scheme, 400 in the dark one, near the dark accent.
  primaryShade: { light: 6, dark: 4 },
  colors: colorScales,
  fontFamily,
  headings: { fontFamily, fontWeight: '650' },
  defaultRadius: 'md',
  cursorType: 'pointer',
  components: {
    Popover: dropdown,
    Menu: dropdown,
    Combobox: dropdown,
    Modal: {
      classNames: { content: 'pv-dialog', header: 'pv-dialog' },
      // The corner ✕ draws no text; without a name a screen reader announces a bare "button".
      defaultProps: { closeButtonProps: { 'aria-label': 'Close dialog' }, onExitTransitionEnd: returnFocusAfterDialog },
    },
  },
});

/**
 * The kit's colour scheme follows the theme store: it reads, writes and
 * listens to the store instead of keeping its own local-storage entry.
 */
export function themeColorSchemeManager(): MantineColorSchemeManager {
  let unsubscribe: (() => void) | undefined;
  return {
    get: () => useThemeStore.getState().theme,
    set: (value) => {
      if (value === 'light' || value === 'dark') useThemeStore.getState().setTheme(value);
    },
    subscribe: (onUpdate) => {
      unsubscribe?.();
      unsubscribe = useThemeStore.subscribe((state) => {
        onUpdate(state.theme);
      });
    },
    unsubscribe: () => {
      unsubscribe?.();
      unsubscribe = undefined;
    },
    clear: () => undefined,
  };
}
