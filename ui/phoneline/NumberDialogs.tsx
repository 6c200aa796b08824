import { Button, Group, Modal, Text, TextInput } from '@mantine/core';
import { useState } from 'react';
import type { useNumberDialogs } from './useNumberDialogs';
import { numberPlace } from './voiceLineRules';

type Dialogs = ReturnType<typeof useNumberDialogs>;

const ErrorLine = ({ text }: { text: string }) =>
  text === '' ? null : (
    <Text role="alert" c="red" size="sm" mt="sm">
      {text}
    </Text>
  );

export function BuyNumberDialog({ dialog }: { dialog: Dialogs['buyDialog'] }) {
  return (
    <Modal opened={dialog.opened} onClose={dialog.close} title="Buy a phone number" centered>
      <form
        className="pv-pl-search"
        onSubmit={(event) => {
          event.preventDefault();
          dialog.search();
        }}
      >
        <TextInput
          label="Area code (US, optional)"
          placeholder="415"
          inputMode="numeric"
          value={dialog.areaCode}
          onChange={(event) => {
            dialog.typeAreaCode(event.currentTarget.value);
          }}
        />
        <Button type="submit" loading={dialog.searching}>
          Search
        </Button>
      </form>
      <ErrorLine text={dialog.error} />
      {dialog.results.length === 0 ? (
        !dialog.searching && (
          <Text size="sm" c="dimmed" mt="md">
            Search to see available numbers.
          </Text>
        )
      ) : (
        <ul className="pv-pl-results" aria-label="Available numbers">
          {dialog.results.map((number) => (
            <li key={number.e164} className="pv-pl-number">
              <strong className="pv-pl-e164">{number.e164}</strong>
              <span className="pv-muted">{numberPlace(number)}</span>
              <span className="pv-spacer" />
              <Button
                size="xs"
                loading={dialog.buying}
                aria-label={`Buy ${number.e164}`}
                onClick={() => {
                  dialog.buy(number);
                }}
              >
                Buy
              </Button>
            </li>
          ))}
        </ul>
      )}
    </Modal>
  );
}

export function ReleaseNumberDialog({ dialog }: { dialog: Dialogs['releaseDialog'] }) {
  // The number stays in the text while the closing dialog fades out.
  const [shown, setShown] = useState(dialog.number);
  if (dialog.number !== null && dialog.number !== shown) setShown(dialog.number);
  return (
    <Modal opened={dialog.number !== null} onClose={dialog.close} title="Release number?" centered>
      <Text size="sm">
        <strong>{shown?.e164}</strong> will stop answering immediately and cannot be recovered.
      </Text>
      <ErrorLine text={dialog.error} />
      <Group justify="flex-end" mt="md">
        <Button variant="default" onClick={dialog.close}>
          Keep number
        </Button>
        <Button color="red" loading={dialog.running} onClick={dialog.release}>
          Release
        </Button>
      </Group>
    </Modal>
  );
}
