import { render, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { installFakeBridge, postedOps } from '../../test/fakeBridge';
import type * as configModule from '../config';
import { useSessionStore } from '../session/sessionStore';
import { UpdateBannerSlot } from './UpdateBannerSlot';

const build = vi.hoisted(() => ({ selfUpdate: true }));
vi.mock('../config', async (importOriginal) => {
  const actual = await importOriginal<typeof configModule>();
  return {
    config: {
      ...actual.config,
      get selfUpdate() {
        return build.selfUpdate;
      },
    },
  };
});

describe('UpdateBannerSlot', () => {
  afterEach(() => {
    useSessionStore.setState({ status: 'loading', user: null });
  });

  it.each([
    { build: 'a self-updating build checks at once', selfUpdate: true, checks: 1 },
    { build: 'a system package build never checks', selfUpdate: false, checks: 0 },
  ])('signed in, $build', async ({ selfUpdate, checks }) => {
    build.selfUpdate = selfUpdate;
    const { post } = installFakeBridge(() => null);
    useSessionStore.setState({ status: 'authenticated', user: { type: 'BUSINESS_OWNER', email: 'o@example.com' } });
    render(<UpdateBannerSlot />);
    // Mounting posts nothing else, so a settled render has made its one check or none.
    await waitFor(() => {
      expect(postedOps(post).filter((op) => op === 'updater.check')).toHaveLength(checks);
    });
    await new Promise((resolve) => setTimeout(resolve, 0));
    expect(postedOps(post).filter((op) => op === 'updater.check')).toHaveLength(checks);
  });
});
