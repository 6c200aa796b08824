import { MantineProvider } from '@mantine/core';
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { render } from '@testing-library/react';
import type { ReactElement } from 'react';
import { mantineTheme } from '../core/theme/mantineTheme';

/** Renders inside the kit's provider and a fresh query cache without retries; answers the cache too. */
export function renderWithClient(ui: ReactElement) {
  const client = new QueryClient({ defaultOptions: { queries: { retry: false, refetchOnWindowFocus: false } } });
  const view = render(
    <QueryClientProvider client={client}>
      <MantineProvider theme={mantineTheme}>{ui}</MantineProvider>
    </QueryClientProvider>,
  );
  return { ...view, client };
}
