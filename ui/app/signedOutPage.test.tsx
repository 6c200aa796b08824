import { act, fireEvent, screen } from '@testing-library/react';
import { http, HttpResponse } from 'msw';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { listenDuringTests, server } from '../test/server';
import { config } from '../core/config';

listenDuringTests();

// The session store reads the page's start state when it is created, so each
// case lays out the page first and loads the app's modules after it.
async function loadApp() {
  vi.resetModules();
  const page = await import('./signedOutPage');
  const { appElement } = await import('./appElement');
  const { hydrateRoot } = await import('react-dom/client');
  return { ...page, appElement, hydrateRoot };
}

function layOutPage(rootContent: string) {
  const root = document.createElement('div');
  root.id = 'root';
  root.innerHTML = rootContent;
  document.body.replaceChildren(root);
  return root;
}

describe('the built page with the signed-out screen', () => {
  afterEach(() => {
    document.body.innerHTML = '';
  });

  it('hydrates without a mismatch, keeping what was typed before, and only then lets the form submit', async () => {
    const codeRequests: string[] = [];
    server.use(
      http.post(`${config.apiBase}/auth/login/email`, async ({ request }) => {
        codeRequests.push(((await request.json()) as { email: string }).email);
        return HttpResponse.json({ data: {}, message: 'Code sent' });
      }),
    );
    layOutPage('<!--signed-out-->');
    const { renderSignedOutPage, SIGNED_OUT_MARKERS } = await loadApp();
    const markup = renderSignedOutPage();
    expect(markup).toContain('Welcome to AI Chatbot Hub');
    expect(markup).not.toContain('aria-label="Loading"');
    expect(markup).not.toContain('rel="preload"');

    const root = layOutPage(`${SIGNED_OUT_MARKERS.start}${markup}${SIGNED_OUT_MARKERS.end}`);
    // Before the app takes over, a click would submit the bare form and reload the page.
    expect(screen.getByRole('button', { name: 'Continue' })).toBeDisabled();
    screen.getByLabelText<HTMLInputElement>('Email address').value = 'early@example.com';
    const app = await loadApp();
    const recoverable = vi.fn();
    const consoleError = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    let hydrated: ReturnType<typeof app.hydrateRoot> | undefined;
    await act(async () => {
      hydrated = app.hydrateRoot(root, app.appElement(), { onRecoverableError: recoverable });
      await Promise.resolve();
    });
    expect(recoverable).not.toHaveBeenCalled();
    expect(consoleError).not.toHaveBeenCalled();

    const continueButton = screen.getByRole('button', { name: 'Continue' });
    expect(continueButton).toBeEnabled();
    fireEvent.click(continueButton);
    expect(await screen.findByText('Enter the code')).toBeInTheDocument();
    expect(codeRequests).toEqual(['early@example.com']);
    act(() => hydrated?.unmount());
  });

  it.each([
    ['the marker first', '<!--signed-out--><div></div>', true],
    ['an empty root (the host cut the screen out)', '', false],
    ['another comment first', '<!-- --><div></div>', false],
    ['content without the marker', '<div></div>', false],
  ])('starts signed out only with %s', async (_case, content, expected) => {
    layOutPage(content);
    const { pageStartsSignedOut } = await import('../core/session/startState');
    expect(pageStartsSignedOut()).toBe(expected);
  });
});
