import { Button, Group, Modal, Select, Text, TextInput } from '@mantine/core';
import { useEffect, useState } from 'react';
import { keyDetails } from './apiKeys';
import { ErrorLine } from './CodeField';
import type { ApiKeysCardState } from './useApiKeys';

const COPIED_MS = 2000;

/** The new key, shown once. A clipboard failure is ignored: the key stays selectable. */
function KeyCreatedDialog({ secret, onDone }: { secret: string | null; onDone: () => void }) {
  const [copied, setCopied] = useState(false);
  useEffect(() => {
    if (!copied) return;
    const timer = setTimeout(() => {
      setCopied(false);
    }, COPIED_MS);
    return () => {
      clearTimeout(timer);
    };
  }, [copied]);
  return (
    <Modal opened={secret !== null} onClose={onDone} title="API key created" centered>
      <Text size="sm">Copy this key now — it will not be shown again.</Text>
      <code className="pv-acc-secret" aria-label="New API key">
        {secret === null || secret === '' ? '—' : secret}
      </code>
      <Group justify="flex-end" mt="md">
        <Button
          variant="default"
          onClick={() => {
            navigator.clipboard.writeText(secret ?? '').then(
              () => {
                setCopied(true);
              },
              () => undefined,
            );
          }}
        >
          {copied ? 'Copied ✓' : 'Copy'}
        </Button>
        <Button onClick={onDone}>Done</Button>
      </Group>
    </Modal>
  );
}

function DeleteKeyDialog({ keys }: { keys: ApiKeysCardState }) {
  const doomed = keys.doomed;
  return (
    <Modal
      opened={doomed !== null}
      onClose={() => {
        keys.askDelete(null);
      }}
      title="Delete API key?"
      centered
    >
      <Text size="sm">
        {'Integrations using '}
        <strong>{doomed?.name ?? doomed?.keyPrefix ?? ''}</strong>
        {' will stop working immediately.'}
      </Text>
      <Group justify="flex-end" mt="md">
        <Button
          variant="default"
          onClick={() => {
            keys.askDelete(null);
          }}
        >
          Cancel
        </Button>
        <Button color="red" loading={keys.deleting} onClick={keys.confirmDelete}>
          Delete key
        </Button>
      </Group>
    </Modal>
  );
}

/** Server-to-server keys: the form, the list, and the two dialogs. */
export function ApiKeysCard({ keys }: { keys: ApiKeysCardState }) {
  return (
    <section className="pv-acc-card" aria-labelledby="pv-acc-keys">
      <h2 id="pv-acc-keys">API keys</h2>
      <p className="pv-acc-muted">Server-to-server access to the Palvinor API. Keys are shown once at creation.</p>
      <form
        className="pv-acc-key-form"
        onSubmit={(event) => {
          event.preventDefault();
          keys.generate();
        }}
      >
        <TextInput
          label="Name"
          placeholder="e.g. CI pipeline"
          maxLength={100}
          value={keys.form.name}
          onChange={(event) => {
            keys.update('name', event.currentTarget.value);
          }}
        />
        <Select
          label="Bot (optional)"
          data={[{ value: '', label: 'All bots' }, ...keys.bots]}
          value={keys.form.chatbotId}
          allowDeselect={false}
          onChange={(value) => {
            keys.update('chatbotId', value ?? '');
          }}
        />
        <TextInput
          label="Expires (optional)"
          aria-label="Key expiry"
          type="date"
          value={keys.form.expiry}
          onChange={(event) => {
            keys.update('expiry', event.currentTarget.value);
          }}
        />
        <Button type="submit" loading={keys.creating}>
          Generate key
        </Button>
      </form>
      <ErrorLine text={keys.error} />
      {keys.loading ? (
        <p className="pv-acc-muted">Loading keys…</p>
      ) : keys.keys.length === 0 ? (
        <p className="pv-acc-muted">No API keys yet.</p>
      ) : (
        <ul className="pv-acc-keys" aria-label="API keys">
          {keys.keys.map((key) => {
            const details = keyDetails(key);
            return (
              <li key={key.id} className="pv-acc-key">
                <div>
                  <div className="pv-acc-key-name">{key.name ?? 'Unnamed key'}</div>
                  <div className="pv-acc-muted">
                    <code>{details.prefix}</code>
                    {details.dates}
                  </div>
                </div>
                <Button
                  variant="subtle"
                  color="danger"
                  className="pv-acc-red"
                  aria-label={`Delete ${key.name ?? 'Unnamed key'}`}
                  onClick={() => {
                    keys.askDelete(key);
                  }}
                >
                  Delete
                </Button>
              </li>
            );
          })}
        </ul>
      )}
      <KeyCreatedDialog secret={keys.secret} onDone={keys.closeSecret} />
      <DeleteKeyDialog keys={keys} />
    </section>
  );
}
