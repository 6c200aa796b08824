import { Menu, MantineProvider, Modal, Select, useMantineColorScheme } from '@mantine/core';
import { render, screen } from '@testing-library/react';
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
});
