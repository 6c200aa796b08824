import { Menu, MantineProvider, Modal, Select, useMantineColorScheme } from '@mantine/core';
import { render, screen, waitFor } from '@testing-library/react';
import { useState } from 'react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it } from 'vitest';
import { mantineTheme, themeColorSchemeManager } from './mantineTheme';
import { useThemeStore } from './themeStore';

const noMotion = { duration: 0 };

function ColorSchemeSwitch() {
  const { toggleColorScheme } = useMantineColorScheme();
  return (
    <button type="button" onClick={toggleColorScheme}>
      switch
    </button>
  );
}

/** A row menu whose entry opens a dialog, as the record tables have. */
function MenuOpeningDialog() {
  const [open, setOpen] = useState(false);
  return (
    <>
      <Menu>
        <Menu.Target>
          <button type="button">Lead actions</button>
        </Menu.Target>
        <Menu.Dropdown>
          <Menu.Item onClick={() => setOpen(true)}>View lead details</Menu.Item>
        </Menu.Dropdown>
      </Menu>
      <button type="button">Elsewhere</button>
      <Modal opened={open} onClose={() => setOpen(false)} title="Lead details" transitionProps={noMotion}>
        <button type="button">Inside</button>
      </Modal>
    </>
  );
}

describe('mantineTheme', () => {
  it('puts menus, select lists and dialogs on the product surfaces', () => {
    render(
      <MantineProvider theme={mantineTheme}>
        <Menu opened transitionProps={noMotion}>
          <Menu.Target>
            <button type="button">open</button>
          </Menu.Target>
          <Menu.Dropdown>
            <Menu.Item>Account</Menu.Item>
          </Menu.Dropdown>
        </Menu>
        <Select label="Bot" data={['Sales']} dropdownOpened comboboxProps={{ transitionProps: noMotion }} />
        <Modal opened onClose={() => undefined} title="Rename" transitionProps={noMotion}>
          body
        </Modal>
      </MantineProvider>,
    );
    expect(screen.getByRole('menu')).toHaveClass('pv-dropdown');
    expect(screen.getByRole('listbox').closest('.pv-dropdown')).not.toBeNull();
    expect(screen.getByRole('dialog')).toHaveClass('pv-dialog');
    expect(screen.getByRole('button', { name: 'Close dialog' })).toBeInTheDocument();
  });

  it('uses the product blue as its primary colour', () => {
    expect(mantineTheme.primaryColor).toBe('primary');
    expect(mantineTheme.colors?.primary?.[6]).toBe('#004790');
    for (const scale of Object.values(mantineTheme.colors ?? {})) expect(scale).toHaveLength(10);
  });

  it('writes a colour scheme change made through the kit to the theme store', async () => {
    useThemeStore.setState({ theme: 'light' });
    render(
      <MantineProvider theme={mantineTheme} colorSchemeManager={themeColorSchemeManager()}>
        <ColorSchemeSwitch />
      </MantineProvider>,
    );
    await userEvent.click(screen.getByRole('button', { name: 'switch' }));
    expect(useThemeStore.getState().theme).toBe('dark');
    expect(document.documentElement.dataset.theme).toBe('dark');
  });

  it('gives focus back to the button whose menu opened a dialog, once the dialog has closed', async () => {
    const user = userEvent.setup();
    render(
      <MantineProvider theme={mantineTheme}>
        <MenuOpeningDialog />
      </MantineProvider>,
    );
    const target = screen.getByRole('button', { name: 'Lead actions' });
    await user.click(target);
    await user.click(await screen.findByRole('menuitem', { name: 'View lead details' }));
    const dialog = await screen.findByRole('dialog', { name: 'Lead details' });
    await waitFor(() => {
      expect(dialog.contains(document.activeElement)).toBe(true);
    });
    await user.keyboard('{Escape}');
    await waitFor(() => {
      expect(screen.queryByRole('dialog')).not.toBeInTheDocument();
    });
    // Once the dialog's exit has run (no motion here, but still a few ticks).
    await waitFor(
      () => {
        expect(target).toHaveFocus();
      },
      { timeout: 3000 },
    );
  });
});
