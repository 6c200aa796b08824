import { Button, Group, Modal, Stack, Switch, Text, TextInput, Tooltip } from '@mantine/core';
import { showToast } from '../core/toast/toastStore';
import { canSubmitNewBot, type Pool } from './allocation';
import { formatThousands } from './format';
import type { CreateChatbotForm } from './useCreateChatbot';

interface CreateChatbotDialogProps {
  opened: boolean;
  onClose: () => void;
  form: CreateChatbotForm;
  pool: Pool;
  /** -1 for no cap. */
  privateSlots: number;
}

const NO_CREDITS =
  'No message credits are available for a new chatbot. Free up allocated credits or upgrade your plan.';

/** Names a new bot, gives it message credits from the pool and chooses who may chat with it. */
export function CreateChatbotDialog({ opened, onClose, form, pool, privateSlots }: CreateChatbotDialogProps) {
  const poolEmpty = !pool.unlimited && pool.available <= 0;
  const noPrivateSlots = privateSlots === 0;
  const canSubmit = canSubmitNewBot({ name: form.name, limit: form.limit, pool, busy: form.busy });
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
    <Modal opened={opened} onClose={onClose} title="Create Chatbot" centered>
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
    </Modal>
  );
}
