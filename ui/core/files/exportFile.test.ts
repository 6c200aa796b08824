import { describe, expect, it, vi } from 'vitest';
import { installFakeBridge } from '../../test/fakeBridge';
import { fileExporter } from './exportFile';

describe('file export', () => {
  it('inside the shell hands name and text to export_file and passes its answer on', async () => {
    const bridge = installFakeBridge((message) => message.cmd === 'export_file' && false);
    const { exportTextFile } = fileExporter(true);
    await expect(exportTextFile('leads.csv', 'a,b\n')).resolves.toBe(false);
    expect(bridge.post).toHaveBeenCalledWith({
      kind: 'invoke',
      cmd: 'export_file',
      args: { suggestedName: 'leads.csv', contents: 'a,b\n' },
    });
  });

  it('inside the shell rejects with the native error text', async () => {
    installFakeBridge(() => {
      throw new Error('write: Permission denied');
    });
    const { exportTextFile, exportTypedFile } = fileExporter(true);
    await expect(exportTextFile('x.csv', '')).rejects.toThrow('write: Permission denied');
    await expect(exportTypedFile('q.svg', '<svg/>', 'image/svg+xml;charset=utf-8')).rejects.toThrow(
      'write: Permission denied',
    );
  });

  it('outside the shell downloads through a temporary link and releases the file', async () => {
    const created: Blob[] = [];
    const revokeObjectURL = vi.fn();
    vi.stubGlobal('URL', {
      ...URL,
      createObjectURL: (blob: Blob) => {
        created.push(blob);
        return 'blob:export-1';
      },
      revokeObjectURL,
    });
    const clicks: { download: string; href: string }[] = [];
    vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(function (this: HTMLAnchorElement) {
      clicks.push({ download: this.download, href: this.href });
    });
    const { exportTextFile, exportTypedFile } = fileExporter(false);

    await expect(exportTextFile('conversation-1.csv', 'é,ü\n')).resolves.toBe(true);
    await exportTypedFile('palvinor-qr-1.svg', '<svg/>', 'image/svg+xml;charset=utf-8');

    expect(clicks).toEqual([
      { download: 'conversation-1.csv', href: 'blob:export-1' },
      { download: 'palvinor-qr-1.svg', href: 'blob:export-1' },
    ]);
    expect(created.map((blob) => blob.type)).toEqual(['text/csv;charset=utf-8', 'image/svg+xml;charset=utf-8']);
    expect(await created[0]?.text()).toBe('é,ü\n');
    expect(revokeObjectURL).toHaveBeenCalledTimes(2);
    expect(document.querySelectorAll('a').length).toBe(0);
  });
});
