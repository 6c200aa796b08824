import { render, screen } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { VersionLine } from './VersionLine';

describe('VersionLine', () => {
  it.each([
    { build: 'self-updating', selfUpdate: true, link: true, note: false },
    { build: 'system package', selfUpdate: false, link: false, note: true },
  ])('a $build build shows the version and how it is updated', ({ selfUpdate, link, note }) => {
    render(<VersionLine version="1.0.2" selfUpdate={selfUpdate} />);
    expect(screen.getByText('palvinor for Windows · v1.0.2 ·')).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: 'Check for updates' }) !== null).toBe(link);
    expect(screen.queryByText('Updates come from your package manager.') !== null).toBe(note);
  });
});
