/** The checked set with `id` flipped; the set given is left as it was. */
export function toggleChecked(checked: ReadonlySet<string>, id: string): Set<string> {
  const next = new Set(checked);
  if (next.has(id)) next.delete(id);
  else next.add(id);
  return next;
}

/** Whether every shown row is checked (never for an empty list). */
export function allRowsChecked(rows: readonly { id: string }[], checked: ReadonlySet<string>): boolean {
  return rows.length > 0 && rows.every((row) => checked.has(row.id));
}

/**
 * The head check box: checks every shown row, or unchecks them when all were
 * checked. Rows checked but not shown (another filter, another page) stay as they are.
 */
export function toggleAllRows(rows: readonly { id: string }[], checked: ReadonlySet<string>): Set<string> {
  const next = new Set(checked);
  const uncheck = allRowsChecked(rows, checked);
  for (const row of rows) {
    if (uncheck) next.delete(row.id);
    else next.add(row.id);
  }
  return next;
}
