import { render, screen } from '@testing-library/react';
import { expect, it } from 'vitest';
import { ViewOnlyBanner } from './ViewOnlyBanner';

it('names the refused action, with a default phrase', () => {
  render(
    <>
      <ViewOnlyBanner />
      <ViewOnlyBanner phrase="email or delete leads" />
    </>,
  );
  const [plain, leads] = screen.getAllByRole('note');
  expect(plain).toHaveTextContent(
    '🔒 View-only access — you don’t have permission to make changes here. Contact the account owner to request access.',
  );
  expect(leads).toHaveTextContent('you don’t have permission to email or delete leads. Contact');
});
