import { Button, Checkbox, Group, Modal, Switch, TextInput } from '@mantine/core';
import { useState } from 'react';
import { failureText } from '../core/api/failureText';
import { botAvatarColor, botInitials } from '../core/chatbots/avatar';
import { useChatbotList } from '../core/permissions/usePermissions';
import { assignStaff, inviteStaff, teamKeys } from './api';
import { ErrorLine } from './AdminDialogs';
import {
  type AccessMap,
  accessOfMember,
  ACTIONS,
  areaTicked,
  EDITOR_AREAS,
  type StaffMember,
  toggleAction,
  toggleArea,
  toggleChatbot,
} from './staffRules';
import { isValidEmail, textOr } from './teamRules';
import { useTeamChange } from './useTeam';

interface Props {
  opened: boolean;
  /** The member whose access changes; none for an invitation. */
  member: StaffMember | null;
  onClose: () => void;
}

interface Save {
  member: StaffMember | null;
  email: string;
  name: string;
  access: AccessMap;
}

/** Invites a staff member, or changes which bots a member works on and what they may do there. */
export function StaffAccessDialog({ opened, member, onClose }: Props) {
  return (
    <Modal opened={opened} onClose={onClose} title={member ? 'Edit agent access' : 'Invite staff'} centered size="xl">
      {opened && <StaffAccessForm key={member?.id ?? 'new'} member={member} onClose={onClose} />}
    </Modal>
  );
}

/** Mounted anew with each opening: it starts from the member's stored access, or from nothing. */
function StaffAccessForm({ member, onClose }: Omit<Props, 'opened'>) {
  const [name, setName] = useState('');
  const [email, setEmail] = useState('');
  const [access, setAccess] = useState<AccessMap>(() => accessOfMember(member));
  const [error, setError] = useState('');
  const chatbots = useChatbotList(true);
  const save = useTeamChange(
    (args: Save) =>
      args.member ? assignStaff(args.member.id, args.access) : inviteStaff(args.email, args.name, args.access),
    [teamKeys.staff, teamKeys.canAdd, teamKeys.invitations],
  );

  const submit = () => {
    setError('');
    if (member === null) {
      const refusal = !isValidEmail(email)
        ? 'Enter a valid email address.'
        : access.size === 0
          ? 'Select at least one agent.'
          : '';
      if (refusal !== '') {
        setError(refusal);
        return;
      }
    }
    save.mutate(
      { member, email, name, access },
      {
        onSuccess: onClose,
        onError: (failure) => {
          setError(failureText(failure, 'Could not save'));
        },
      },
    );
  };

  const list = chatbots.data ?? [];
  return (
    <>
      <div className="pv-team-fields">
        {member ? (
          <>
            <div>
              <div className="pv-team-label">Name (optional)</div>
              <div>{textOr(member.name, 'No name set')}</div>
            </div>
            <div>
              <div className="pv-team-label">Email</div>
              <div>{member.email}</div>
            </div>
          </>
        ) : (
          <>
            <TextInput
              label="Name (optional)"
              placeholder="Jane Doe"
              maxLength={50}
              value={name}
              onChange={(e) => setName(e.currentTarget.value)}
            />
            <TextInput
              label="Email"
              placeholder="jane@company.com"
              value={email}
              onChange={(e) => setEmail(e.currentTarget.value)}
            />
          </>
        )}
      </div>
      <h3 className="pv-team-section">Agent access</h3>
      <p className="pv-team-sub">Enable agents and set what this teammate can do on each one.</p>
      {chatbots.isPending ? (
        <p className="pv-team-sub">Loading agents…</p>
      ) : list.length === 0 ? (
        <p className="pv-team-sub">No agents yet — create one from the chat sidebar.</p>
      ) : (
        <div className="pv-team-bots">
          {list.map((chatbot, index) => {
            const rights = access.get(chatbot.id);
            const frozen = (chatbot as { resourceState?: string }).resourceState === 'frozen';
            const created = chatbot.createdAt ? `Created ${new Date(chatbot.createdAt).toLocaleDateString()}` : '';
            return (
              <div key={chatbot.id} className={frozen ? 'pv-team-bot pv-team-bot-frozen' : 'pv-team-bot'}>
                <div className="pv-team-bot-head">
                  <span
                    className="pv-team-avatar"
                    aria-hidden="true"
                    style={{ backgroundColor: botAvatarColor(index) }}
                  >
                    {botInitials(chatbot.name)}
                  </span>
                  <div className="pv-team-who">
                    <div className="pv-team-name">{chatbot.name}</div>
                    <div className="pv-team-sub">{[created, frozen ? 'Frozen' : ''].filter(Boolean).join(' · ')}</div>
                  </div>
                  <Switch
                    aria-label={`Assign ${chatbot.name}`}
                    checked={rights !== undefined}
                    onChange={() => setAccess(toggleChatbot(access, chatbot.id))}
                  />
                </div>
                {rights && (
                  <div className="pv-team-areas">
                    {EDITOR_AREAS.map(({ area, label }) => (
                      <div key={area} className="pv-team-area">
                        <Checkbox
                          checked={areaTicked(rights[area])}
                          onChange={() => setAccess(toggleArea(access, chatbot.id, area))}
                          label={label}
                          classNames={{ label: areaTicked(rights[area]) ? undefined : 'pv-team-muted' }}
                        />
                        <div className="pv-team-pills" role="group" aria-label={`${label} on ${chatbot.name}`}>
                          {ACTIONS.map(({ action, label: actionLabel }) => (
                            <button
                              key={action}
                              type="button"
                              className="pv-team-pill"
                              aria-pressed={rights[area][action]}
                              onClick={() => setAccess(toggleAction(access, chatbot.id, area, action))}
                            >
                              {actionLabel}
                            </button>
                          ))}
                        </div>
                      </div>
                    ))}
                  </div>
                )}
              </div>
            );
          })}
        </div>
      )}
      <ErrorLine text={error} />
      <Group justify="flex-end" mt="md">
        <Button variant="default" onClick={onClose}>
          Cancel
        </Button>
        <Button loading={save.isPending} onClick={submit}>
          {member ? 'Save access' : 'Send invitation'}
        </Button>
      </Group>
    </>
  );
}
