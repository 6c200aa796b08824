import { MantineProvider } from '@mantine/core';
import { QueryClientProvider } from '@tanstack/react-query';
import { TitleBar } from '../core/frame/TitleBar';
import { queryClient } from '../core/queryClient';
import { mantineTheme, themeColorSchemeManager } from '../core/theme/mantineTheme';
import { SignInPlaceholder } from './SignInPlaceholder';

const colorSchemeManager = themeColorSchemeManager();

export function App() {
  return (
    <MantineProvider theme={mantineTheme} colorSchemeManager={colorSchemeManager} defaultColorScheme="light">
      <QueryClientProvider client={queryClient}>
        <TitleBar />
        <main className="pv-main">
          <SignInPlaceholder />
        </main>
      </QueryClientProvider>
    </MantineProvider>
  );
}
