import { MantineProvider } from '@mantine/core';
import { QueryClientProvider } from '@tanstack/react-query';
import { LiveRegion } from '../core/a11y/LiveRegion';
import { queryClient } from '../core/queryClient';
import { ToastHost } from '../core/toast/ToastHost';
import { mantineTheme, themeColorSchemeManager } from '../core/theme/mantineTheme';
import { Root } from './Root';

const colorSchemeManager = themeColorSchemeManager();

export function App() {
  return (
    <MantineProvider theme={mantineTheme} colorSchemeManager={colorSchemeManager} defaultColorScheme="light">
      <QueryClientProvider client={queryClient}>
        <LiveRegion />
        <Root />
        <ToastHost />
      </QueryClientProvider>
    </MantineProvider>
  );
}
