import '@mantine/core/styles/ModalBase.css';
import '@mantine/core/styles/Modal.css';
import '@mantine/core/styles/Overlay.css';
import '@mantine/core/styles/Switch.css';
import '@mantine/core/styles/InlineInput.css';
import './createChatbot.css';
import { Button, Group, Modal, Stack, Switch, Text, TextInput, Tooltip } from '@mantine/core';
import { formatThousands } from '../format/numbers';
import { showToast } from '../toast/toastStore';
import { canSubmitNewChatbot } from './creation';
import { type CreateChatbotForm, useCreateChatbotForm, useCreditLimits } from './useCreateChatbot';

interface CreateChatbotDialogProps {
  opened: boolean;
  onClose: () => void;
  /** After the backend made the bot; `id` when its answer names it. */
  onCreated: (id: string | undefined, name: string) => void;
}

const NO_CREDITS =
  'No message credits are available for a new chatbot. Free up allocated credits or upgrade your plan.';

/**
 * Names a new bot, gives it message credits from the pool and chooses who may
 * chat with it. What was typed stays while the dialog is closed; the pool and
 * the plan are loaded only once it opens.
 */
export function CreateChatbotDialog({ opened, onClose, onCreated }: CreateChatbotDialogProps) {
  const form = useCreateChatbotForm(onCreated);
  return (
    <Modal opened={opened} onClose={onClose} title="Create Chatbot" centered>
      <CreateChatbotFields form={form} onClose={onClose} />
    </Modal>
  );
}

function CreateChatbotFields({ form, onClose }: { form: CreateChatbotForm; onClose: () => void }) {
  const { pool, privateSlots } = useCreditLimits();
  const poolEmpty = !pool.unlimited && pool.available <= 0;
  const noPrivateSlots = privateSlots === 0;
  const canSubmit = canSubmitNewChatbot({ name: form.name, limit: form.limit, pool, busy: form.busy });
  const onVisibility = (checked: boolean) => {
    if (!checked && noPrivateSlots) {
      showToast({
        title: 'Private Chatbots Limit Reached',
        message: 'Please upgrade your plan or purchase add-ons to create private chatbots.',
        color: 'red',
      });
      return;
    }
    form.setIsPublic(checked);
  };
  return (
    <form
      onSubmit={(event) => {
        event.preventDefault();
        if (canSubmit) form.submit();
      }}
    >
      <Stack gap="md">
        <TextInput
          label="Bot Name"
          placeholder="e.g. Support Assistant"
          maxLength={50}
          data-autofocus
          value={form.name}
          onChange={(event) => {
            form.setName(event.currentTarget.value);
          }}
        />
        <div>
          <TextInput
            label="Chat Limit"
            description="How many user messages this bot may answer. It stops replying once the limit is reached."
            placeholder="e.g. 500"
            inputMode="numeric"
            disabled={poolEmpty}
            value={form.limitText}
            onChange={(event) => {
              form.setLimitText(event.currentTarget.value);
            }}
          />
          <Text size="xs" c="dimmed" mt={4}>
            {`Remaining: ${pool.unlimited ? 'Unlimited' : formatThousands(pool.available)}`}
          </Text>
          {poolEmpty && (
            <Text size="sm" c="red" role="alert" mt={4}>
              {NO_CREDITS}
            </Text>
          )}
        </div>
        <Tooltip
          label={
            noPrivateSlots
              ? "You've reached your private chatbots limit. Upgrade your plan or purchase add-ons."
              : 'Controls whether anyone with the link can chat with this bot.'
          }
          multiline
          w={260}
        >
          <div className="pv-visibility">
            <Switch
              checked={form.isPublic}
              onChange={(event) => {
                onVisibility(event.currentTarget.checked);
              }}
              label={form.isPublic ? 'Public Bot' : 'Private Bot'}
              description={form.isPublic ? 'Anyone with the link can chat' : 'Only you can access this bot'}
            />
            {privateSlots >= 0 && (
              <Text size="xs" c="dimmed">
                {`Private slots left: ${String(privateSlots)}`}
              </Text>
            )}
          </div>
        </Tooltip>
        {form.error && (
          <Text size="sm" c="red" role="alert">
            {form.error}
          </Text>
        )}
        <Group justify="flex-end">
          <Button variant="default" onClick={onClose}>
            Cancel
          </Button>
          <Button type="submit" disabled={!canSubmit} loading={form.busy}>
            Create Chatbot
          </Button>
        </Group>
      </Stack>
    </form>
  );
}
