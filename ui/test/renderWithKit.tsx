import { MantineProvider } from '@mantine/core';
import { render } from '@testing-library/react';
import type { ReactElement } from 'react';
import { mantineTheme } from '../core/theme/mantineTheme';

/** Renders inside the component kit's provider, as the app does. */
export function renderWithKit(ui: ReactElement) {
  return render(<MantineProvider theme={mantineTheme}>{ui}</MantineProvider>);
}
