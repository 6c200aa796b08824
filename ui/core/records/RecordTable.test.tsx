import { screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { renderWithKit } from '../../test/renderWithKit';
import { RecordTable } from './RecordTable';
import { WINDOW_FROM_ROWS } from './windowedRows';

interface Person {
  id: string;
  name: string;
}

const people = (count: number): Person[] =>
  Array.from({ length: count }, (_, i) => ({ id: `p${String(i + 1)}`, name: `Person ${String(i + 1)}` }));

// jsdom lays nothing out: the scroller reports a 450-pixel viewport and each row 45 pixels.
function viewportOf(px: number) {
  vi.spyOn(HTMLElement.prototype, 'clientHeight', 'get').mockImplementation(function (this: HTMLElement) {
    return this.classList.contains('scroller') ? px : 0;
  });
  vi.spyOn(HTMLElement.prototype, 'scrollHeight', 'get').mockImplementation(function (this: HTMLElement) {
    return this.classList.contains('scroller') ? 100 * px : 0;
  });
  vi.spyOn(HTMLElement.prototype, 'offsetHeight', 'get').mockImplementation(function (this: HTMLElement) {
    return this.tagName === 'TR' ? 45 : 0;
  });
}

function showTable(rows: Person[], onChecked = vi.fn()) {
  renderWithKit(
    <div className="scroller" style={{ overflowY: 'auto' }}>
      <RecordTable
        rows={rows}
        columns={[{ head: 'Name', cell: (row: Person) => row.name }]}
        checked={new Set()}
        onChecked={onChecked}
        selectAllLabel="Select all people"
        rowLabel={(row) => `Select ${row.name}`}
        onOpen={() => undefined}
        actionsLabel="Person actions"
        actions={() => null}
      />
    </div>,
  );
  return onChecked;
}

const bodyRows = () => within(screen.getByRole('table')).getAllByRole('row').slice(1);

afterEach(() => {
  vi.restoreAllMocks();
});

describe('RecordTable at length', () => {
  it.each([
    ['a short list renders every row', 20, true],
    ['a long list renders the rows near the viewport', WINDOW_FROM_ROWS + 250, false],
  ])('%s, and announces the full count and each row’s place', (_label, count, whole) => {
    viewportOf(450);
    showTable(people(count));
    expect(screen.getByRole('table')).toHaveAttribute('aria-rowcount', String(count + 1));
    const rendered = bodyRows();
    if (whole) expect(rendered).toHaveLength(count);
    else expect(rendered.length).toBeLessThan(60);
    rendered.forEach((row, i) => {
      expect(row).toHaveAttribute('aria-rowindex', String(i + 2));
    });
  });

  it('follows the scroller: further down, the rendered rows are those there, with their own places', async () => {
    viewportOf(450);
    showTable(people(WINDOW_FROM_ROWS + 250));
    const scroller = document.querySelector<HTMLElement>('.scroller');
    if (!scroller) throw new Error('no scroller');
    scroller.scrollTop = 300 * 45;
    scroller.dispatchEvent(new Event('scroll'));
    await vi.waitFor(() => {
      expect(screen.getByRole('checkbox', { name: 'Select Person 301' })).toBeInTheDocument();
    });
    expect(screen.queryByRole('checkbox', { name: 'Select Person 1' })).not.toBeInTheDocument();
    expect(screen.getByText('Person 301').closest('tr')).toHaveAttribute('aria-rowindex', '302');
  });

  it('selects every row of a long list from the head, also those not rendered', async () => {
    viewportOf(450);
    const onChecked = showTable(people(WINDOW_FROM_ROWS + 250));
    await userEvent.click(screen.getByRole('checkbox', { name: 'Select all people' }));
    expect((onChecked.mock.calls[0]?.[0] as Set<string>).size).toBe(WINDOW_FROM_ROWS + 250);
  });
});
